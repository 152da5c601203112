// Round trips of load_roster + store_roster per second when 1, 4 and 16 node processes work on
// one roster file at once (each on its own slot), as ratios to the single-process rate.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr auto window = std::chrono::seconds(1);
double single_process_rate = 0.0;

// Runs round trips until the deadline and reports how many to the parent through fd.
[[noreturn]] void run_node(int slot, std::chrono::steady_clock::time_point until, int fd) {
  game().current_slot = static_cast<std::int16_t>(slot);
  std::int64_t trips = 0;
  while (std::chrono::steady_clock::now() < until) {
    load_roster();
    ++game().roster.total_calls;
    store_roster();
    ++trips;
  }
  const bool sent = write(fd, &trips, sizeof trips) == sizeof trips;
  _exit(sent ? 0 : 1);
}

// Total round trips of all processes in one window, or -1 when one of them failed.
std::int64_t round_trips(int processes) {
  int counts[2];
  if (pipe(counts) != 0) return -1;
  const auto until = std::chrono::steady_clock::now() + window;
  std::vector<pid_t> children;
  for (int node = 0; node < processes; ++node) {
    const pid_t pid = fork();
    if (pid == 0) run_node(node % settings().max_players, until, counts[1]);
    children.push_back(pid);
  }
  close(counts[1]);
  std::int64_t total = 0;
  int reported = 0;
  for (std::int64_t trips = 0; read(counts[0], &trips, sizeof trips) == sizeof trips;) {
    total += trips;
    ++reported;
  }
  close(counts[0]);
  for (const pid_t pid : children) waitpid(pid, nullptr, 0);
  return reported == processes ? total : -1;
}

void roster_round_trips(benchmark::State& state) {
  const int processes = static_cast<int>(state.range(0));
  scratch_dir dir;
  settings().max_players = 20;
  create_roster();
  std::int64_t trips = 0;
  for (auto _ : state) {
    trips = round_trips(processes);
    state.SetIterationTime(std::chrono::duration<double>(window).count());
  }
  if (trips < 0) {
    state.SkipWithError("a node process failed");
    return;
  }
  const double rate = static_cast<double>(trips) / std::chrono::duration<double>(window).count();
  if (processes == 1) single_process_rate = rate;
  state.counters["trips_per_s"] = rate;
  state.counters["vs_1_process"] = single_process_rate > 0 ? rate / single_process_rate : 0.0;
}

BENCHMARK(roster_round_trips)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
