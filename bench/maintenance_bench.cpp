// Daily maintenance over a full world that the world check passes: a generated galaxy, 100
// Captains with 12 of its colonies each, every colony a day old, beside its floor: reading the
// colony file whole and writing it back once. The standings a leaving player's node writes over
// that world, beside the in-use reset of every Captain (-R): the goal is at most twice the
// reset, through at most 4 opens of the colony file. Beside them, one colony left alone for a
// year (about 1200 steps), once with its stores batched through one open of the colony file as
// update_colony does, once opening the file for every step's store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/galaxy.h"
#include "app/maintenance.h"
#include "bench/goal.h"
#include "colonies/economy.h"
#include "community/scores.h"
#include "core/angles.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/in_use_reset.h"
#include "core/settings.h"
#include "core/world/world_check.h"
#include "tests/support/open_counter.h"

namespace {

constexpr int captains = 100;
constexpr std::int32_t day = 86400;
// The colony a year of steps is measured on (a player's).
constexpr int year_old = 10;

class scratch_dir {
 public:
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~scratch_dir() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

std::int32_t now() { return static_cast<std::int32_t>(std::time(nullptr)); }

std::string read_all(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// A generated galaxy whose colonies are all a day old; Captain k owns the k-th dozen of the
// colonies that are not Imperial worlds. The colony file as it then stands.
std::string build_world() {
  game() = game_state{};
  settings().max_players = captains;
  compute_angle_tables(game().angles);
  generate_galaxy();
  load_stars();
  load_index();
  int next = 0;
  const colony_store_batch stores;
  for (int slot = 0; slot < captains; ++slot) {
    index_entry& entry = game().index[static_cast<std::size_t>(slot)];
    std::snprintf(entry.user_name, sizeof entry.user_name, "USER %d", slot);
    std::snprintf(entry.captain_name, sizeof entry.captain_name, "Captain %d", slot);
    entry.team = no_team;
    game().current_slot = static_cast<std::int16_t>(slot);
    game().roster = roster_record{};
    std::snprintf(game().roster.user_name, sizeof game().roster.user_name, "%s", entry.user_name);
    game().roster.ship.hulls = 3;
    for (std::int16_t& owned : game().roster.colonies) {
      do load_colony(next++);
      while (game().colony.owner != -1);
      game().colony.owner = static_cast<std::int16_t>(slot);
      owned = game().colony.number;
      store_colony(owned);
    }
    store_roster();
  }
  store_index();
  load_teams();
  for (int n = 0; n < game().colony_count; ++n) {
    load_colony(n);
    game().colony.last_update = now() - day;
    store_colony(n);
  }
  return read_all("VLColony.DAT");
}

// A benchmark of a world the world check rejects measures nothing a sysop runs.
std::string build_checked_world() {
  std::string colonies = build_world();
  const std::vector<world_problem> problems = check_world(settings());
  for (const world_problem& p : problems)
    std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.text.c_str());
  if (!problems.empty()) std::exit(1);
  return colonies;
}

// Seconds per colony: the counter divides the time by the colonies of all iterations.
benchmark::Counter per_colony(double colonies) {
  return benchmark::Counter(
      colonies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DailyMaintenanceFullWorld(benchmark::State& state) {
  const scratch_dir dir;
  const std::string colonies = build_checked_world();
  for (auto _ : state) {
    state.PauseTiming();
    write_all("VLColony.DAT", colonies);
    game().last_maintenance_time = now() - 72000;
    state.ResumeTiming();
    daily_maintenance();
  }
  state.counters["colonies"] = game().colony_count;
  state.counters["per_colony"] = per_colony(game().colony_count);
}

using milliseconds = std::chrono::duration<double, std::milli>;

template <class Work>
double time_of(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return milliseconds(std::chrono::steady_clock::now() - start).count();
}

// What a leaving player's node does with the shared files: the player's record stored, then
// every Captain's votes over his colonies (each brought up to date) and the score files; beside
// it the in-use reset of every Captain, taken in turns so both see the same machine.
void BM_LeavingVersusInUseReset(benchmark::State& state) {
  const scratch_dir dir;
  build_checked_world();
  game().current_slot = 0;
  load_roster();
  open_counter colony_opens("VLColony.DAT");
  double leaving = 0;
  double reset = 0;
  int opens = 0;
  for (auto _ : state) {
    colony_opens.opens();
    const double leaving_now = time_of([] {
      store_roster();
      compute_scores();
    });
    opens = std::max(opens, colony_opens.opens());
    const double reset_now = time_of(reset_in_use);
    keep_quickest(leaving, leaving_now);
    keep_quickest(reset, reset_now);
    state.SetIterationTime(leaving_now / 1000);
  }
  state.counters["leaving_ms"] = leaving;
  state.counters["reset_ms"] = reset;
  state.counters["colony_file_opens"] = opens;
  bench_goals::check("leaving with 12 of 1200 colonies vs -R", leaving, reset, 2.0);
  bench_goals::check("colony file opens when leaving vs 4", opens, 4, 1.0);
}

// What any pass over the colonies costs at least: the file read whole and written back whole.
void BM_CopyColonyFileOnce(benchmark::State& state) {
  const scratch_dir dir;
  const std::string colonies = build_checked_world();
  std::string bytes(colonies.size(), '\0');
  for (auto _ : state) {
    SharedFile file;
    set_shared_file_path(file, "VLColony.DAT");
    set_record_writer(file);
    const bool moved = open_shared_file(file, open_mode::update, true, false) == file_ok &&
                       read_shared_block(file, 0, bytes.data(), bytes.size()) == transfer_ok &&
                       write_shared_block(file, 0, bytes.data(), bytes.size()) == transfer_ok;
    if (close_shared_file(file) != file_ok || !moved) state.SkipWithError("the copy failed");
  }
  state.counters["bytes"] = static_cast<double>(colonies.size());
}

// One year of steps for a colony of Captain 0.
template <class Update>
void year_old_colony(benchmark::State& state, Update update) {
  const scratch_dir dir;
  build_world();
  for (auto _ : state) {
    state.PauseTiming();
    load_colony(year_old);
    game().colony.last_update = now() - 365 * day;
    store_colony(year_old);
    state.ResumeTiming();
    update();
  }
  state.counters["steps"] = 1217;
}

void BM_YearOldColonyBatchedStores(benchmark::State& state) {
  year_old_colony(state, [] { update_colony(year_old, false); });
}

// The same steps, each store opening and closing the colony file by itself.
void BM_YearOldColonyOpenPerStore(benchmark::State& state) {
  year_old_colony(state, [] {
    load_colony(year_old);
    double days = 365.0;
    game().colony.last_update = now();
    while (days > 0.0) {
      const double step = days > longest_step_days ? longest_step_days : days;
      days -= step;
      simulation_step(step, false);
    }
  });
}

BENCHMARK(BM_DailyMaintenanceFullWorld)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LeavingVersusInUseReset)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyColonyFileOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearOldColonyBatchedStores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearOldColonyOpenPerStore)->Unit(benchmark::kMillisecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
