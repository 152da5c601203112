// Start-up cost: from exec of `voidlncr -R` on a pseudo-terminal to the first byte of its
// sign-on output, measured side by side with exec of /bin/true on the same kind of pty.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;

// Seconds from fork to the program's first output byte, or to its end when it writes nothing.
double seconds_to_first_byte(const char* program, const char* argument, const char* directory) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto start = clock_type::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(directory) != 0) _exit(126);
    execl(program, program, argument, static_cast<char*>(nullptr));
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

class scratch_dir {
 public:
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~scratch_dir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_StartupToFirstByte(benchmark::State& state) {
  setenv("TERM", "ansi", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  scratch_dir game;
  if (game.path().empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  double door_total = 0;
  double true_total = 0;
  for (auto _ : state) {
    const double door = seconds_to_first_byte(VL_BINARY, "-R", game.path().c_str());
    const double baseline = seconds_to_first_byte("/bin/true", nullptr, game.path().c_str());
    if (door < 0 || baseline < 0) {
      state.SkipWithError("a program did not start or stayed silent");
      return;
    }
    state.SetIterationTime(door);
    door_total += door;
    true_total += baseline;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["voidlncr_ms"] = 1000 * door_total / runs;
  state.counters["true_ms"] = 1000 * true_total / runs;
  state.counters["ratio"] = door_total / true_total;
}
BENCHMARK(BM_StartupToFirstByte)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
