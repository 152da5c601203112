// Bytes and write() calls per screen: the title screen, Central Command and one menu cursor
// move, drawn for a caller on the door's terminal (a BBS door on standard input and output)
// and for a local player at the console, side by side in one run. The counts come from the
// door's /proc/PID/io (write and read calls) and from the bytes its terminal received. The goal
// is one write() per screen on each side.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/goal.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/multinode_node.h"
#include "tests/e2e/pilot.h"

namespace {

using namespace e2e;

enum class scene { title, central_command, cursor_move };

struct io_counts {
  long long writes = 0;
  long long reads = 0;
  long long bytes_shown = 0;
};

io_counts read_counts(door_session& s, terminal& t) {
  std::ifstream in("/proc/" + std::to_string(s.pid()) + "/io");
  std::map<std::string, long long> fields;
  std::string name;
  long long value = 0;
  while (in >> name >> value) fields[name] = value;
  return {fields["syscw:"], fields["syscr:"], static_cast<long long>(t.raw().size())};
}

// Waits until the door has stopped writing and reading: it sits in its next key wait.
io_counts settled_counts(door_session& s, terminal& t) {
  io_counts before = read_counts(s, t);
  for (int round = 0; round < 50; ++round) {
    t.wait_until([] { return false; }, duration(150));
    const io_counts now = read_counts(s, t);
    if (now.writes == before.writes && now.reads == before.reads &&
        now.bytes_shown == before.bytes_shown)
      return now;
    before = now;
  }
  return before;
}

// A new pilot's game up to the intro, on the caller's line or at the console.
std::unique_ptr<door_session> start_game(const game_dir& dir, bool caller_line) {
  write_small_world(dir);
  auto s = caller_line ? multinode::start_node(dir, 1, multinode::line_type::pty, "Rhea Tarn")
                       : start_login(dir, "Rhea Tarn");
  if (!register_pilot(*s, "Rhea Tarn", "Lance", '3')) return nullptr;
  settled_counts(*s, s->console());
  return s;
}

bool highlighted_on_row(terminal& t, int row) {
  return t.row_text(row).find('<') != std::string::npos;
}

// Types the key that leads to the scene and waits for it: true once it is drawn.
bool enter_scene(terminal& t, scene which) {
  switch (which) {
    case scene::title:
      t.type(" ");
      return t.wait_until([&] { return !t.contains("Welcome to the Imperial"); }) &&
             t.wait_for_text("Press any key to continue...");
    case scene::central_command:
      t.type(" ");
      return t.wait_for_text("[E] Exit Void Lancer");
    case scene::cursor_move: {
      int row = 0;
      while (row < t.rows() && !highlighted_on_row(t, row)) ++row;
      t.type("2");
      return t.wait_until([&] { return highlighted_on_row(t, row + 1); });
    }
  }
  return false;
}

// The counts of one scene, after the scenes before it were passed through.
bool measure(bool caller_line, scene which, io_counts& cost) {
  game_dir dir;
  const auto s = start_game(dir, caller_line);
  if (!s) return false;
  terminal& t = s->console();
  for (scene step : {scene::title, scene::central_command, scene::cursor_move}) {
    const io_counts before = settled_counts(*s, t);
    if (!enter_scene(t, step)) return false;
    if (step == which) {
      const io_counts after = settled_counts(*s, t);
      cost = {after.writes - before.writes, after.reads - before.reads,
              after.bytes_shown - before.bytes_shown};
      return true;
    }
  }
  return false;
}

const char* scene_name(scene which) {
  switch (which) {
    case scene::title:
      return "title screen";
    case scene::central_command:
      return "Central Command";
    case scene::cursor_move:
      return "menu cursor move";
  }
  return "";
}

double ratio(long long a, long long b) {
  return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b);
}

void BM_ScreenOutput(benchmark::State& state, scene which) {
  setenv("VL_BINARY", VL_BINARY, 1);
  setenv("VL_DATA", VL_DATA, 1);
  io_counts line;
  io_counts console;
  for (auto _ : state) {
    if (!measure(true, which, line) || !measure(false, which, console)) {
      state.SkipWithError("the game did not reach the screen");
      bench_goals::unmeasured(scene_name(which));
      return;
    }
  }
  // A screen leaves in one write on each side.
  const std::string name = scene_name(which);
  bench_goals::check((name + ": writes on the line vs 1").c_str(), static_cast<double>(line.writes),
                     1, 1.0);
  bench_goals::check((name + ": writes at the console vs 1").c_str(),
                     static_cast<double>(console.writes), 1, 1.0);
  state.counters["line_writes"] = static_cast<double>(line.writes);
  state.counters["console_writes"] = static_cast<double>(console.writes);
  state.counters["writes_ratio"] = ratio(line.writes, console.writes);
  state.counters["line_reads"] = static_cast<double>(line.reads);
  state.counters["console_reads"] = static_cast<double>(console.reads);
  state.counters["line_bytes"] = static_cast<double>(line.bytes_shown);
  state.counters["console_bytes"] = static_cast<double>(console.bytes_shown);
  state.counters["bytes_ratio"] = ratio(line.bytes_shown, console.bytes_shown);
}
BENCHMARK_CAPTURE(BM_ScreenOutput, title_screen, scene::title)->Iterations(1);
BENCHMARK_CAPTURE(BM_ScreenOutput, central_command, scene::central_command)->Iterations(1);
BENCHMARK_CAPTURE(BM_ScreenOutput, menu_cursor_move, scene::cursor_move)->Iterations(1);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
