// Idle cost: CPU time that voidlncr uses while it waits at its login prompt on a pseudo-
// terminal, and while a pilot sits at Central Command and then in flight, as a fraction of the
// wall-clock interval, measured over the same interval as `sleep 10` started beside it.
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
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

using clock_type = std::chrono::steady_clock;
// The interval ends before `sleep 10` does, so both are still there to be measured.
constexpr auto interval = std::chrono::milliseconds(9500);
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
  // User and system time from /proc/PID/stat, in seconds.
  double cpu_seconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) return -1;
    // After the name come the state (field 3) and then fields 4 on; utime and stime are 14, 15.
    std::istringstream fields(stat.substr(name_end + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    long long user = 0;
    long long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string shown_;
};

// Keeps reading the door's output for the interval; false when either program ended.
bool watch_idle(benchmark::State& state, pty_process& door, pty_process& sleeper,
                const std::string& label) {
  const double door_before = door.cpu_seconds();
  const double sleep_before = sleeper.cpu_seconds();
  const auto start = clock_type::now();
  const auto end = start + interval;
  for (auto now = start; now < end; now = clock_type::now()) {
    door.drain(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1));
  }
  if (!door.alive() || !sleeper.alive()) {
    state.SkipWithError("a program ended before the interval did");
    return false;
  }
  const double door_cpu = door.cpu_seconds() - door_before;
  const double sleep_cpu = sleeper.cpu_seconds() - sleep_before;
  const double wall = std::chrono::duration<double>(clock_type::now() - start).count();
  state.SetIterationTime(wall);
  state.counters[label + "voidlncr_cpu_pct"] = 100 * door_cpu / wall;
  state.counters[label + "sleep_cpu_pct"] = 100 * sleep_cpu / wall;
  state.counters[label + "voidlncr_cpu_ms"] = 1000 * door_cpu;
  state.counters[label + "sleep_cpu_ms"] = 1000 * sleep_cpu;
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
      return;
    }
    watch_idle(state, door, sleeper, "");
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
      return;
    }
    if (!watch_idle(state, door, sleeper, "menu_")) return;
    door.type("F");
    if (!door.wait_for("Captain Jim Kirk!")) {
      state.SkipWithError("voidlncr did not enter flight");
      return;
    }
    watch_idle(state, door, sleeper, "flight_");
  }
}
BENCHMARK(BM_IdleAtMenuAndInFlight)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BM_IdleAtPrompt)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
