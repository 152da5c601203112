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
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

void write_text(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// A world built by a first start (-R builds the missing files), and node 1's drop files for a
// caller on the door's own terminal.
bool prepare_door(const std::string& game) {
  std::error_code ignored;
  std::filesystem::copy(VL_DATA, game, std::filesystem::copy_options::recursive, ignored);
  const std::string build = "cd '" + game + "' && '" VL_BINARY "' -R >/dev/null 2>&1 </dev/null";
  if (std::system(build.c_str()) != 0) return false;
  const std::string node = game + "/node1";
  std::filesystem::create_directories(node);
  write_text(node + "/NODES.BBS", "COM1\n");
  write_text(node + "/PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\n");
  std::vector<std::string> lines(31, "0");
  lines[0] = "COM1:";
  lines[5] = "Y";
  lines[7] = "Y";
  lines[9] = "Rhea Tarn";
  lines[14] = "100";
  lines[17] = "3600";
  std::string door_sys;
  for (const std::string& line : lines) door_sys += line + "\r\n";
  write_text(node + "/DOOR.SYS", door_sys);
  return true;
}

void BM_DoorStartToFirstByte(benchmark::State& state) {
  setenv("TERM", "ansi", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  scratch_dir game;
  if (game.path().empty() || !prepare_door(game.path())) {
    state.SkipWithError("no game directory");
    bench_goals::check("door start to first byte vs /bin/echo", -1, 0, 1.5);
    return;
  }
  const std::string node = game.path() + "/node1";
  const std::vector<const char*> door = {VL_BINARY, "1", node.c_str(), "GAP", nullptr};
  const std::vector<const char*> echo = {"/bin/echo", "x", nullptr};
  double door_best = 0;
  double echo_best = 0;
  for (auto _ : state) {
    const double door_now = seconds_to_first_byte(door, game.path());
    const double echo_now = seconds_to_first_byte(echo, game.path());
    if (door_now < 0 || echo_now < 0) {
      state.SkipWithError("a program did not start or stayed silent");
      bench_goals::check("door start to first byte vs /bin/echo", -1, 0, 1.5);
      return;
    }
    state.SetIterationTime(door_now);
    // The quickest start of each is the one the rest of the machine disturbed least.
    door_best = door_best == 0 ? door_now : std::min(door_best, door_now);
    echo_best = echo_best == 0 ? echo_now : std::min(echo_best, echo_now);
  }
  state.counters["voidlncr_ms"] = 1000 * door_best;
  state.counters["echo_ms"] = 1000 * echo_best;
  bench_goals::check("door start to first byte vs /bin/echo", door_best, echo_best, 1.5);
}
BENCHMARK(BM_DoorStartToFirstByte)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
