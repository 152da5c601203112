// The first start's world building (angle tables, galaxy, teams) beside a start that finds
// the world already there; both run in one scratch directory, one after the other in each
// iteration, and the ratio compares them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/galaxy.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

void load_world() {
  load_angles();
  load_stars();
  load_teams();
}

double seconds_of(void (*run)()) {
  const auto start = clock_type::now();
  run();
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

void remove_world() {
  for (const char* name : {"VLAngles.DAT", "VLStars.DAT", "VLPlanet.DAT", "VLColony.DAT",
                           "VLTeams.DAT", "VLStarXY.DAT"}) {
    fs::remove(name);
  }
}

void BM_FirstStartBesideExistingWorld(benchmark::State& state) {
  scratch_dir dir;
  install_world_builders();
  double first_total = 0;
  double existing_total = 0;
  for (auto _ : state) {
    remove_world();
    const double first = seconds_of(load_world);
    const double existing = seconds_of(load_world);
    state.SetIterationTime(first);
    first_total += first;
    existing_total += existing;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_start_ms"] = 1000 * first_total / runs;
  state.counters["existing_world_ms"] = 1000 * existing_total / runs;
  state.counters["ratio"] = first_total / existing_total;
  state.counters["colonies"] = game().colony_count;
}
BENCHMARK(BM_FirstStartBesideExistingWorld)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
