// A key's round trip: the time from a caller's key to its echo, with the door at a line prompt
// (the new pilot's "You print: Captain "), beside the floor: a bare poll-read-write echo loop of
// a few lines on the same kind of line. Both on a pseudo-terminal (DOOR.SYS, the door's own
// terminal) and on a socket (DOOR32.SYS); keys go to the door and the floor in turns. The goal
// is at most 1.1 times the floor on each line.
//
// The caller, the door and the floor share one CPU, so that every trip takes the same path
// through the scheduler. The caller, woken by an echo, runs at once, as a caller with a core of
// its own would, instead of waiting until the program that echoed goes back to sleep: what the
// door does after the echo has left (the copy for the sysop's screen) is no part of the echo's
// time. It does so at a real-time priority where the system allows one; elsewhere the door and
// the floor run at idle priority instead, which the rest of a busy machine (even the kernel's
// work for the door's own terminal) delays more. Before each measured key the caller sleeps a
// moment, in which what is left of the last trip's work runs, so no trip pays for another's.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/door_nodes.h"
#include "bench/goal.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int socket_descriptor = 60;
constexpr int rounds = 1000;
// Far longer than what a trip leaves to do after its echo (the sysop's copy through a pty takes
// some 10 us of CPU): every measured key finds the program asleep, as a typed key would.
constexpr timespec settle_time{0, 100'000};

// The floor: every byte that arrives goes straight back.
[[noreturn]] void bare_echo(int in, int out) {
  char bytes[256];
  for (;;) {
    pollfd ready{in, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0) _exit(1);
    const ssize_t got = read(in, bytes, sizeof bytes);
    if (got <= 0 || write(out, bytes, static_cast<std::size_t>(got)) != got) _exit(0);
  }
}

// One program at the other end of a caller's line, killed and reaped when it goes.
class line_peer {
 public:
  // runs in the child, with its terminal on a pty and line_child its end of the caller's line
  // (-1 on the pty itself).
  template <class Run>
  line_peer(bool on_socket, bool idle, Run run) {
    int pair[2] = {-1, -1};
    if (on_socket && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      const sched_param lowest{};
      if (idle) sched_setscheduler(0, SCHED_IDLE, &lowest);
      termios raw{};
      tcgetattr(0, &raw);
      cfmakeraw(&raw);
      tcsetattr(0, TCSANOW, &raw);
      if (on_socket && dup2(pair[1], socket_descriptor) < 0) _exit(126);
      run(on_socket ? socket_descriptor : -1);
    }
    if (on_socket) {
      close(pair[1]);
      caller_ = pair[0];
    } else {
      caller_ = terminal_;
    }
  }
  ~line_peer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (caller_ >= 0 && caller_ != terminal_) close(caller_);
    if (terminal_ >= 0) close(terminal_);
  }
  line_peer(const line_peer&) = delete;
  line_peer& operator=(const line_peer&) = delete;

  // Reads what comes until text has arrived; false after ten seconds without it. With
  // terminal_too the door's own terminal is read as well, so that a screen's copy there never
  // stops the door on a full pty.
  bool wait_for(const std::string& text, bool terminal_too = true) {
    const nfds_t watched = caller_ == terminal_ || !terminal_too ? 1 : 2;
    while (seen_.find(text) == std::string::npos) {
      pollfd ready[2] = {{caller_, POLLIN, 0}, {terminal_, POLLIN, 0}};
      if (poll(ready, watched, 10000) <= 0) return false;
      char bytes[4096];
      if ((ready[0].revents & POLLIN) != 0) {
        const ssize_t got = read(caller_, bytes, sizeof bytes);
        if (got <= 0) return false;
        seen_.append(bytes, static_cast<std::size_t>(got));
      }
      if (watched == 2 && (ready[1].revents & POLLIN) != 0 &&
          read(terminal_, bytes, sizeof bytes) <= 0) {
        return false;
      }
    }
    seen_.clear();
    return true;
  }
  // How often the program has gone to sleep so far: its wake-ups.
  long sleeps() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    const std::string field = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
      if (line.compare(0, field.size(), field) == 0) return std::stol(line.substr(field.size()));
    }
    return -1;
  }
  // Seconds from sending the key to the echo's arrival; -1 when it did not come back. The copy
  // of earlier echoes on the door's own terminal is read before the clock starts, and none
  // during the trip: the terminal's bytes arrive when the kernel's worker moves them, which on
  // a busy machine may be in the middle of any later trip.
  double round_trip(char key, const std::string& echo) {
    drain_terminal();
    const auto start = clock_type::now();
    if (write(caller_, &key, 1) != 1 || !wait_for(echo, false)) return -1;
    return std::chrono::duration<double>(clock_type::now() - start).count();
  }

 private:
  void drain_terminal() {
    if (caller_ == terminal_) return;
    pollfd ready{terminal_, POLLIN, 0};
    char bytes[4096];
    while (poll(&ready, 1, 0) > 0 && read(terminal_, bytes, sizeof bytes) > 0) {
    }
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  int caller_ = -1;
  std::string seen_;
};

// The tenth of the round trips that the rest of the machine delayed least ends here: what the
// line and the program cost, without the waits for a CPU that a busy machine adds to any trip.
double lower_decile(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? -1 : times[times.size() / 10];
}

void key_echo(benchmark::State& state, bool on_socket) {
  const char* line = on_socket ? "socket" : "pty";
  const std::string goal = std::string("key echo on a ") + line + " vs a bare echo loop";
  setenv("TERM", "ansi", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // A hand-over on one CPU, never a wake-up on whichever CPU is free.
  cpu_set_t one{};
  CPU_ZERO(&one);
  CPU_SET(static_cast<unsigned>(std::max(sched_getcpu(), 0)), &one);
  sched_setaffinity(0, sizeof one, &one);
  // The settling sleep ends when it is due, not up to the default 50 us later.
  prctl(PR_SET_TIMERSLACK, 1UL);
  sched_param first{};
  first.sched_priority = 1;
  // The programs it starts get the normal policy back.
  const bool idle_peers = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &first) != 0;
  if (idle_peers) std::printf("note: no real-time priority; the door and the floor run idle\n");
  const door_game_dir game;
  if (!game.ready()) {
    state.SkipWithError("no game directory");
    bench_goals::unmeasured(goal.c_str());
    return;
  }
  const std::string node =
      on_socket ? game.add_node("socket", "DOOR32.SYS",
                                "2\r\n" + std::to_string(socket_descriptor) +
                                    "\r\n38400\r\nStarport BBS\r\n7\r\nJim Kirk\r\nJim Kirk\r\n"
                                    "100\r\n60\r\n1\r\n3\r\n")
                : game.add_node("pty", "DOOR.SYS", door_sys_text("Rhea Tarn"));
  line_peer door(on_socket, idle_peers, [&](int) {
    if (chdir(game.path().c_str()) != 0) _exit(126);
    execl(VL_BINARY, VL_BINARY, "1", node.c_str(), on_socket ? "DOOR32" : "GAP",
          static_cast<char*>(nullptr));
    _exit(127);
  });
  line_peer floor(on_socket, idle_peers,
                  [](int fd) { bare_echo(fd < 0 ? 0 : fd, fd < 0 ? 1 : fd); });
  if (!door.wait_for("You print: Captain ")) {
    state.SkipWithError("the door did not reach its prompt");
    bench_goals::unmeasured(goal.c_str());
    return;
  }
  // A name's first letter echoes in capitals; the keys measured come after it.
  if (door.round_trip('x', "X") < 0) {
    state.SkipWithError("the door did not echo the first letter");
    bench_goals::unmeasured(goal.c_str());
    return;
  }
  std::vector<double> door_times;
  std::vector<double> floor_times;
  const long door_sleeps = door.sleeps();
  const long floor_sleeps = floor.sleeps();
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      nanosleep(&settle_time, nullptr);
      const double at_door = door.round_trip('a', "a");
      nanosleep(&settle_time, nullptr);
      const double at_floor = floor.round_trip('a', "a");
      // The line is cleared again before the next key, outside the measure.
      if (at_door < 0 || at_floor < 0 || !(door.round_trip('\b', "\b \b") >= 0) ||
          !(floor.round_trip('\b', "\b") >= 0)) {
        state.SkipWithError("a key's echo did not come back");
        bench_goals::unmeasured(goal.c_str());
        return;
      }
      door_times.push_back(at_door);
      floor_times.push_back(at_floor);
    }
    state.SetIterationTime(lower_decile(door_times));
  }
  state.counters["door_us"] = 1e6 * lower_decile(door_times);
  state.counters["floor_us"] = 1e6 * lower_decile(floor_times);
  bench_goals::check(goal.c_str(), lower_decile(door_times), lower_decile(floor_times), 1.1);
  // Two keys a round; the floor wakes once for each. A few sleeps in thousands of keys are not
  // the keys' own (a page brought in, the door's terminal full); a second wake-up a key is.
  const double keys = 2.0 * rounds;
  bench_goals::check((std::string("wake-ups per key on a ") + line + " vs the loop's").c_str(),
                     static_cast<double>(door.sleeps() - door_sleeps) / keys,
                     static_cast<double>(floor.sleeps() - floor_sleeps) / keys, 1.05);
}

void BM_KeyEchoOnAPty(benchmark::State& state) { key_echo(state, false); }
void BM_KeyEchoOnASocket(benchmark::State& state) { key_echo(state, true); }

BENCHMARK(BM_KeyEchoOnAPty)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyEchoOnASocket)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
