// Every BBS host recipe of the sysop's guide (docs/sysop-guide.md), started exactly as that
// host starts the door: its drop file under the name and in the directory it writes, the line
// handed over as it hands it over (its pseudo-terminal as it leaves it, cooked with echo on,
// or a socket), and the caller's hang-up signalled as it signals it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// count lines of "0" with the given lines (numbered from 1) set, each ending in CR LF.
std::string numbered_lines(int count, std::initializer_list<std::pair<int, std::string>> set) {
  std::vector<std::string> lines(static_cast<std::size_t>(count), "0");
  for (const auto& [number, text] : set) lines[static_cast<std::size_t>(number - 1)] = text;
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

// A DOOR.SYS, in the long (52-line) form of the BBSes or the short (31-line) one the guide's
// mgetty script writes: the caller's name on line 10.
std::string door_sys(const std::string& name, int lines = 52) {
  return numbered_lines(lines, {{1, "COM1:"}, {10, name}, {15, "100"}, {18, "3600"}, {20, "GR"}});
}

// A DOOR32.SYS: comm type 2 with the handle (-1 for a host that runs the door on its terminal);
// the alias on lines 6 and 7.
std::string door32_sys(const std::string& name, int handle) {
  return numbered_lines(11, {{1, "2"},
                             {2, std::to_string(handle)},
                             {3, "38400"},
                             {4, "Starport BBS"},
                             {6, name},
                             {7, name},
                             {8, "100"},
                             {9, "60"},
                             {10, "1"},
                             {11, "1"}});
}

// CHAIN.TXT: the name on line 3, security 11, seconds left 16, the line's speed 20.
std::string chain_txt(const std::string& name) {
  return numbered_lines(21, {{2, name}, {3, name}, {11, "100"}, {16, "3600"}, {20, "38400"}});
}

enum class hand_over { terminal, socket };
enum class hang_up {
  terminal_closed,       // the host closes its end: the kernel sends SIGHUP, reads fail
  sighup_terminal_kept,  // SIGHUP while the host keeps its end of the terminal open
  sigterm,               // the host ends the door
  socket_closed,         // the caller's connection goes
};

struct host_recipe {
  const char* name;
  const char* drop_directory;  // below the game directory, as the host lays out its nodes
  const char* drop_file;       // the name, in the case the host writes it
  std::string drop_text;
  const char* type;  // the door's third argument, as the guide writes it
  hand_over line;
  hang_up end;
};

// Test names and failures show the recipe by its name.
void PrintTo(const host_recipe& recipe, std::ostream* out) { *out << recipe.name; }

constexpr int socket_handle = 5;

const host_recipe recipes[] = {
    {"SynchronetNative", "sbbs/node1", "DOOR.SYS", door_sys("Rhea Tarn"), "GAP",
     hand_over::terminal, hang_up::terminal_closed},
    {"SynchronetSocket", "sbbs/node1", "DOOR32.SYS", door32_sys("Rhea Tarn", socket_handle),
     "DOOR32", hand_over::socket, hang_up::socket_closed},
    {"Mystic", "mystic/temp1", "DOOR32.SYS", door32_sys("Rhea Tarn", socket_handle), "DOOR32",
     hand_over::socket, hang_up::sigterm},
    {"EnigmaDoorSys", "enigma/drop/node1", "DOOR.SYS", door_sys("Rhea Tarn"), "GAP",
     hand_over::terminal, hang_up::sighup_terminal_kept},
    {"EnigmaDoor32", "enigma/drop/node1", "door32.sys", door32_sys("Rhea Tarn", -1), "DOOR32",
     hand_over::terminal, hang_up::sighup_terminal_kept},
    {"Wwiv", "wwiv/temp1", "CHAIN.TXT", chain_txt("Rhea Tarn"), "WWIV", hand_over::terminal,
     hang_up::sigterm},
    {"Magicka", "magicka/node1", "door32.sys", door32_sys("Rhea Tarn", socket_handle), "DOOR32",
     hand_over::socket, hang_up::socket_closed},
    {"MgettySerialLine", "line1", "DOOR.SYS", door_sys("Rhea Tarn", 31), "GAP", hand_over::terminal,
     hang_up::terminal_closed},
};

class HostRecipe : public ::testing::TestWithParam<host_recipe> {
 protected:
  HostRecipe() { write_small_world(dir); }
  std::string error_log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }
  game_dir dir;
};

void signal_hang_up(door_session& s, terminal& caller, hang_up end) {
  switch (end) {
    case hang_up::terminal_closed:
    case hang_up::socket_closed:
      caller.hang_up();
      break;
    case hang_up::sighup_terminal_kept:
      s.send_signal(SIGHUP);
      break;
    case hang_up::sigterm:
      s.send_signal(SIGTERM);
      break;
  }
}

// The caller registers a pilot: each typed key shows once (the door took its terminal out of
// cooked mode, so the host's echo does not double it), then hangs up as the host signals it.
TEST_P(HostRecipe, TheDoorServesTheCallerAndEndsOnTheHostsHangUp) {
  const host_recipe& recipe = GetParam();
  const std::filesystem::path drop = dir.path() / recipe.drop_directory;
  std::filesystem::create_directories(drop);
  dir.write_file(std::string(recipe.drop_directory) + "/" + recipe.drop_file, recipe.drop_text);
  spawn_options options = game_options(dir, {"1", drop.string(), recipe.type});
  if (recipe.line == hand_over::socket) options.line_fd = socket_handle;
  door_session s(options);
  terminal& caller = recipe.line == hand_over::socket ? s.line() : s.console();

  ASSERT_TRUE(caller.wait_for_text("You print: Captain ")) << caller.dump();
  caller.type("Rhea Tarn\r");
  ASSERT_TRUE(caller.wait_for_text("You print: USS ")) << caller.dump();
  EXPECT_TRUE(caller.contains("You print: Captain Rhea Tarn")) << caller.dump();
  EXPECT_FALSE(caller.contains("Rhea TarnRhea Tarn")) << caller.dump();
  EXPECT_FALSE(caller.contains("RRhh")) << caller.dump();

  signal_hang_up(s, caller, recipe.end);
  const auto hung_up = std::chrono::steady_clock::now();
  EXPECT_EQ(s.wait_exit(seconds(5)), 0) << caller.dump();
  EXPECT_LT(std::chrono::steady_clock::now() - hung_up, seconds(3));
  EXPECT_NE(error_log().find("Rhea Tarn at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Loss of carrier."), std::string::npos) << error_log();
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostRecipe, ::testing::ValuesIn(recipes),
                         [](const ::testing::TestParamInfo<host_recipe>& recipe) {
                           return std::string(recipe.param.name);
                         });

}  // namespace
}  // namespace e2e
