// Idle cost: the run time and the wake-ups (times scheduled, from /proc/PID/schedstat) of
// voidlncr while it waits at its login prompt on a pseudo-terminal, and while a pilot sits at
// Central Command and then in flight, over the same interval as `sleep` and a busy loop started
// beside it. The busy loop shows that the measure sees a program that runs; the door's run
// time is a ratio of the loop's, its wake-ups a ratio of sleep's.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/goal.h"
#include "tests/support/scratch_dir.h"

namespace {

using clock_type = std::chrono::steady_clock;
// The interval ends before `sleep 10` does, so both are still there to be measured.
constexpr auto interval = std::chrono::milliseconds(5000);
constexpr int prompt_timeout_ms = 10000;

// One program on a pty of its own, killed and reaped when it goes.
class pty_process {
 public:
  explicit pty_process(const char* const* argv) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      execvp(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
  }
  ~pty_process() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
  }
  pty_process(const pty_process&) = delete;
  pty_process& operator=(const pty_process&) = delete;

  bool started() const { return pid_ > 0; }
  bool alive() const {
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
  }
  // Reads what the program wrote within timeout_ms (so it never blocks on a full terminal).
  void drain(int timeout_ms) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) == 1) {
      char bytes[4096];
      const ssize_t got = read(master_, bytes, sizeof bytes);
      if (got > 0) shown_.append(bytes, static_cast<std::size_t>(got));
    }
  }
  void type(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) < 0) return;
  }
  bool wait_for(const std::string& text) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(prompt_timeout_ms);
    while (shown_.find(text) == std::string::npos && clock_type::now() < deadline && alive()) {
      drain(100);
    }
    return shown_.find(text) != std::string::npos;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string shown_;
};

// What the scheduler counts of a process: nanoseconds on a CPU and the times it was run.
struct run_figures {
  double run_ns = -1;
  double runs = -1;
  run_figures operator-(const run_figures& before) const {
    return {run_ns - before.run_ns, runs - before.runs};
  }
};

run_figures figures_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  run_figures f;
  double waited = 0;
  if (!(in >> f.run_ns >> waited >> f.runs)) return {};
  return f;
}

// A child that only spins, until it is killed.
class busy_loop {
 public:
  busy_loop() : pid_(fork()) {
    if (pid_ == 0) {
      volatile unsigned long spins = 0;
      for (;;) spins = spins + 1;
    }
  }
  ~busy_loop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  busy_loop(const busy_loop&) = delete;
  busy_loop& operator=(const busy_loop&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// Keeps reading the door's output for the interval; false when either program ended. The
// goals: the door runs for at most a thousandth of the busy loop's time and wakes at most twice
// as often as sleep does (plus one, as sleep wakes not at all).
bool watch_idle(benchmark::State& state, pty_process& door, pty_process& sleeper,
                const std::string& label) {
  const busy_loop spinner;
  const run_figures door_before = figures_of(door.pid());
  const run_figures sleep_before = figures_of(sleeper.pid());
  const run_figures busy_before = figures_of(spinner.pid());
  const auto start = clock_type::now();
  const auto end = start + interval;
  for (auto now = start; now < end; now = clock_type::now()) {
    door.drain(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1));
  }
  if (!door.alive() || !sleeper.alive()) {
    state.SkipWithError("a program ended before the interval did");
    bench_goals::unmeasured((label + "idle").c_str());
    return false;
  }
  const run_figures door_ran = figures_of(door.pid()) - door_before;
  const run_figures sleep_ran = figures_of(sleeper.pid()) - sleep_before;
  const run_figures busy_ran = figures_of(spinner.pid()) - busy_before;
  const double wall_ns =
      std::chrono::duration<double, std::nano>(clock_type::now() - start).count();
  state.SetIterationTime(wall_ns * 1e-9);
  state.counters[label + "voidlncr_run_ms"] = door_ran.run_ns * 1e-6;
  state.counters[label + "voidlncr_wakeups"] = door_ran.runs;
  state.counters[label + "sleep_wakeups"] = sleep_ran.runs;
  state.counters[label + "busy_loop_run_ms"] = busy_ran.run_ns * 1e-6;
  // A measure that missed the busy loop would call anything idle.
  bench_goals::check((label + "interval vs busy loop's run time").c_str(), wall_ns, busy_ran.run_ns,
                     10.0);
  bench_goals::check((label + "run time vs busy loop").c_str(), door_ran.run_ns, busy_ran.run_ns,
                     0.001);
  bench_goals::check((label + "wake-ups vs sleep's + 1").c_str(), door_ran.runs, sleep_ran.runs + 1,
                     2.0);
  return true;
}

void BM_IdleAtPrompt(benchmark::State& state) {
  setenv("TERM", "ansi", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  scratch_dir game;  // the door runs in a fresh game directory
  for (auto _ : state) {
    const char* door_argv[] = {VL_BINARY, nullptr};
    const char* sleep_argv[] = {"sleep", "10", nullptr};
    pty_process door(door_argv);
    pty_process sleeper(sleep_argv);
    if (!door.started() || !sleeper.started() || !door.wait_for("login")) {
      state.SkipWithError("voidlncr did not reach its login prompt");
      bench_goals::unmeasured("login_idle");
      return;
    }
    watch_idle(state, door, sleeper, "login_");
  }
}

// A new pilot types through registration, builds a ship and stops at Central Command.
bool reach_central_command_with_ship(pty_process& door) {
  const char* const steps[][2] = {
      {"login", "Jim Kirk\r"},
      {"You print: Captain ", "Jim Kirk\r"},
      {"You print: USS ", "Enterprise\r"},
      {"Desired graphics: ", "1"},
      {"Welcome to the Imperial Flight Academy", " "},
      {"Press any key to continue...", " "},
      {"[B] Build your ship", "B"},
      {"without building a ship", "A"},
  };
  for (const auto& step : steps) {
    if (!door.wait_for(step[0])) return false;
    door.type(step[1]);
  }
  return door.wait_for("[F] Flight Line");
}

void BM_IdleAtMenuAndInFlight(benchmark::State& state) {
  setenv("TERM", "ansi", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  scratch_dir game;
  std::filesystem::copy(VL_DATA, ".", std::filesystem::copy_options::recursive);
  for (auto _ : state) {
    const char* door_argv[] = {VL_BINARY, nullptr};
    const char* sleep_argv[] = {"sleep", "30", nullptr};
    pty_process door(door_argv);
    pty_process sleeper(sleep_argv);
    if (!door.started() || !sleeper.started() || !reach_central_command_with_ship(door)) {
      state.SkipWithError("voidlncr did not reach Central Command with a ship");
      bench_goals::unmeasured("menu_idle");
      return;
    }
    if (!watch_idle(state, door, sleeper, "menu_")) return;
    door.type("F");
    if (!door.wait_for("Captain Jim Kirk!")) {
      state.SkipWithError("voidlncr did not enter flight");
      bench_goals::unmeasured("flight_idle");
      return;
    }
    watch_idle(state, door, sleeper, "flight_");
  }
}
BENCHMARK(BM_IdleAtMenuAndInFlight)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BM_IdleAtPrompt)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
