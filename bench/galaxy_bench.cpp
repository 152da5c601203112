// A first start, timed as a whole process: `voidlncr -R` in a game directory without a world,
// which builds the angle tables, the galaxy and the teams before it resets the roster, beside
// the same `voidlncr -R` in the directory that start left, which only loads them. Taken in
// turns; the goal guards the build against growing past 40 times an ordinary start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/goal.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// Seconds that `voidlncr -R` took to its exit in the working directory; -1 when it failed.
double seconds_of_reset() {
  const auto start = clock_type::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet < 0 || dup2(quiet, 0) < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0) _exit(126);
    execl(VL_BINARY, VL_BINARY, "-R", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

void remove_world() {
  for (const char* name : {"VLAngles.DAT", "VLStars.DAT", "VLPlanet.DAT", "VLColony.DAT",
                           "VLTeams.DAT", "VLStarXY.DAT", "VLIndex.DAT", "VLRoster.DAT"}) {
    fs::remove(name);
  }
}

void BM_FirstStartBesideAnOrdinaryStart(benchmark::State& state) {
  const scratch_dir dir;
  double first_best = 0;
  double ordinary_best = 0;
  for (auto _ : state) {
    remove_world();
    const double first = seconds_of_reset();
    const double ordinary = seconds_of_reset();
    if (first < 0 || ordinary < 0) {
      state.SkipWithError("voidlncr -R failed");
      bench_goals::unmeasured("first start vs an ordinary start");
      return;
    }
    state.SetIterationTime(first);
    keep_quickest(first_best, first);
    keep_quickest(ordinary_best, ordinary);
  }
  state.counters["first_start_ms"] = 1000 * first_best;
  state.counters["ordinary_start_ms"] = 1000 * ordinary_best;
  bench_goals::check("first start vs an ordinary start (-R)", first_best, ordinary_best, 40.0);
}
BENCHMARK(BM_FirstStartBesideAnOrdinaryStart)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
