// Start-up cost: from exec of a door start of `voidlncr` (a caller's drop file on a node of an
// existing world, the line on a pseudo-terminal) to the first byte the caller gets, beside exec
// of /bin/echo writing one byte on the same kind of pty. Taken in turns; the goal is at most 1.5
// times the echo.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/door_nodes.h"
#include "bench/goal.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Seconds from fork to the program's first output byte, or -1 when it wrote nothing.
double seconds_to_first_byte(const std::vector<const char*>& argv, const std::string& directory) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto start = clock_type::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  if (pid < 0) return -1;
  pollfd ready{master, POLLIN, 0};
  const bool seen = poll(&ready, 1, 10000) == 1;
  const auto stop = clock_type::now();
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return seen ? std::chrono::duration<double>(stop - start).count() : -1;
}

void BM_DoorStartToFirstByte(benchmark::State& state) {
  setenv("TERM", "ansi", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  const door_game_dir game;
  if (!game.ready()) {
    state.SkipWithError("no game directory");
    bench_goals::unmeasured("door start to first byte vs /bin/echo");
    return;
  }
  const std::string node = game.add_node("node1", "DOOR.SYS", door_sys_text("Rhea Tarn"));
  const std::vector<const char*> door = {VL_BINARY, "1", node.c_str(), "GAP", nullptr};
  const std::vector<const char*> echo = {"/bin/echo", "x", nullptr};
  double door_best = 0;
  double echo_best = 0;
  for (auto _ : state) {
    const double door_now = seconds_to_first_byte(door, game.path());
    const double echo_now = seconds_to_first_byte(echo, game.path());
    if (door_now < 0 || echo_now < 0) {
      state.SkipWithError("a program did not start or stayed silent");
      bench_goals::unmeasured("door start to first byte vs /bin/echo");
      return;
    }
    state.SetIterationTime(door_now);
    keep_quickest(door_best, door_now);
    keep_quickest(echo_best, echo_now);
  }
  state.counters["voidlncr_ms"] = 1000 * door_best;
  state.counters["echo_ms"] = 1000 * echo_best;
  bench_goals::check("door start to first byte vs /bin/echo", door_best, echo_best, 1.5);
}
BENCHMARK(BM_DoorStartToFirstByte)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
