// Round trips per second when 1, 4 and 16 node processes work on one file at once, as ratios
// to the single-process rate: load_roster + store_roster, each process on its own slot, and
// update_colony_record over colonies that all processes share. Beside them the same roster
// round trips with each process on a roster file of its own: what the machine allows when the
// processes share no file, since the kernel takes every byte-range lock and every write of
// one file in turn. The goal: more processes never make fewer trips than two thirds of one.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/goal.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr auto window = std::chrono::seconds(1);
constexpr int shared_colonies = 32;

// One round trip of a node process.
using round_trip = void (*)(int node, std::int64_t trip);

void roster_trip(int /*node*/, std::int64_t /*trip*/) {
  load_roster();
  ++game().roster.total_calls;
  store_roster();
}

// Every process walks the same colonies from its own starting point, so the same records are
// changed by several processes now and then.
void colony_trip(int node, std::int64_t trip) {
  const auto number = static_cast<int>((node * 7 + trip) % shared_colonies);
  update_colony_record(number, [](colony_record& c) { c.colonists += 1.0; });
}

// The roster trip in a directory of the process's own, on a roster made there.
void own_file_trip(int node, std::int64_t trip) {
  if (trip == 0) {
    const std::string own = "node" + std::to_string(node);
    if (mkdir(own.c_str(), 0700) != 0 || chdir(own.c_str()) != 0) _exit(1);
    create_roster();
  }
  roster_trip(node, trip);
}

// Runs round trips until the deadline and reports how many to the parent through fd.
[[noreturn]] void run_node(int node, round_trip trip_once,
                           std::chrono::steady_clock::time_point until, int fd) {
  game().current_slot = static_cast<std::int16_t>(node % settings().max_players);
  std::int64_t trips = 0;
  while (std::chrono::steady_clock::now() < until) trip_once(node, trips++);
  const bool sent = write(fd, &trips, sizeof trips) == sizeof trips;
  _exit(sent ? 0 : 1);
}

// Total round trips of all processes in one window, or -1 when one of them failed.
std::int64_t round_trips(int processes, round_trip trip_once) {
  int counts[2];
  if (pipe(counts) != 0) return -1;
  const auto until = std::chrono::steady_clock::now() + window;
  std::vector<pid_t> children;
  for (int node = 0; node < processes; ++node) {
    const pid_t pid = fork();
    if (pid == 0) run_node(node, trip_once, until, counts[1]);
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

void write_colony_file() {
  std::vector<char> zeros(colony_record::size * shared_colonies);
  std::FILE* file = std::fopen("VLColony.DAT", "wb");
  if (file == nullptr) return;
  std::fwrite(zeros.data(), 1, zeros.size(), file);
  std::fclose(file);
}

void measure(benchmark::State& state, const char* kind, round_trip trip_once,
             double& single_process_rate) {
  const int processes = static_cast<int>(state.range(0));
  scratch_dir dir;
  settings().max_players = 20;
  create_roster();
  write_colony_file();
  std::int64_t trips = 0;
  for (auto _ : state) {
    trips = round_trips(processes, trip_once);
    state.SetIterationTime(std::chrono::duration<double>(window).count());
  }
  if (trips < 0) {
    state.SkipWithError("a node process failed");
    bench_goals::unmeasured("round trips");
    return;
  }
  const double rate = static_cast<double>(trips) / std::chrono::duration<double>(window).count();
  if (processes == 1) single_process_rate = rate;
  state.counters["trips_per_s"] = rate;
  state.counters["vs_1_process"] = single_process_rate > 0 ? rate / single_process_rate : 0.0;
  // Nodes sharing a file must not fall below two thirds of one node's rate: a slower round trip
  // per node is fine, a file that turns more nodes into fewer trips is not.
  if (processes > 1) {
    const std::string goal =
        std::string(kind) + ": 1 process's rate vs " + std::to_string(processes) + " processes'";
    bench_goals::check(goal.c_str(), single_process_rate, rate, 1.5);
  }
}

void roster_round_trips(benchmark::State& state) {
  static double single_process_rate = 0.0;
  measure(state, "roster", roster_trip, single_process_rate);
}

void shared_colony_round_trips(benchmark::State& state) {
  static double single_process_rate = 0.0;
  measure(state, "shared colonies", colony_trip, single_process_rate);
}

void own_roster_file_round_trips(benchmark::State& state) {
  static double single_process_rate = 0.0;
  measure(state, "own roster files", own_file_trip, single_process_rate);
}

// 1, 4 and 16 processes, one timed window each.
void process_counts(benchmark::internal::Benchmark* bench) {
  bench->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(roster_round_trips)->Apply(process_counts);
BENCHMARK(shared_colony_round_trips)->Apply(process_counts);
BENCHMARK(own_roster_file_round_trips)->Apply(process_counts);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
