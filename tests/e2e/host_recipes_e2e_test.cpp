// Every BBS host recipe of the sysop's guide (docs/sysop-guide.md), started exactly as that
// host starts the door: its drop file under the name, in the directory, with the line ends and
// the line count it writes; the line handed over as it hands it over (its pseudo-terminal as it
// leaves it, or a socket), with the descriptors it leaves open; the caller's Enter as it passes
// it on; and the caller's hang-up signalled as it signals it.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/flight_pilot.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/inherited_fds.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// count lines of "0" with the given lines (numbered from 1) set, each ending in end.
std::string numbered_lines(int count, std::initializer_list<std::pair<int, std::string>> set,
                           const std::string& end = "\r\n") {
  std::vector<std::string> lines(static_cast<std::size_t>(count), "0");
  for (const auto& [number, text] : set) lines[static_cast<std::size_t>(number - 1)] = text;
  std::string file;
  for (const std::string& line : lines) file += line + end;
  return file;
}

// A DOOR.SYS: the extended form has 52 lines, the original GAP form 31; the caller's name is
// on line 10.
std::string door_sys(const std::string& name, int lines, const std::string& end = "\r\n") {
  return numbered_lines(lines, {{1, "COM1:"}, {10, name}, {15, "100"}, {18, "3600"}, {20, "GR"}},
                        end);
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

// WWIV's chain.txt: LF line ends except line 20 (the speed), which ends in CR LF; the unique
// handle on line 2, the real name (which the door takes) on line 3.
std::string chain_txt(const std::string& name) {
  return numbered_lines(
      31, {{1, "1"}, {2, "RHEA"}, {3, name}, {11, "100"}, {16, "3600"}, {20, "38400\r"}}, "\n");
}

enum class hand_over { terminal, socket };
enum class launch {
  direct,      // the host starts the program itself, in the game directory
  bash_chain,  // "cd GAME && voidlncr ..." through /bin/bash -c, with the host's descriptors
};
enum class hang_up {
  terminal_closed,  // the host closes its end: the kernel sends SIGHUP, reads fail
  // SIGHUP while the host keeps its end of the terminal open, SIGTERM 5 s later, SIGKILL 5 s
  // after that
  signals_terminal_kept,
  sighup_terminal_kept,  // SIGHUP only, the terminal kept open
  sigterm,               // the host ends the door
  socket_closed,         // the caller's connection goes
};

struct host_recipe {
  const char* name;
  const char* drop_directory;  // below the game directory, as the host lays out its nodes
  const char* drop_file;       // the name, in the case the host writes it
  std::string drop_text;
  const char* type;  // the door's third argument, as the guide writes it
  const char* config;
  hand_over line;
  hang_up end;
  std::string enter = "\r";  // the caller's Enter as the host passes it on
  bool lf_to_crlf = false;   // the host turns every LF of the door's output into CR LF
  launch start = launch::direct;
};

// Test names and failures show the recipe by its name.
void PrintTo(const host_recipe& recipe, std::ostream* out) { *out << recipe.name; }

constexpr int socket_handle = 5;

const host_recipe recipes[] = {
    {"SynchronetExtendedDoorSys", "sbbs/node1", "DOOR.SYS", door_sys("Rhea Tarn", 52, "\n"), "GAP",
     "", hand_over::terminal, hang_up::signals_terminal_kept},
    {"SynchronetGapDoorSys", "sbbs/node1", "DOOR.SYS", door_sys("Rhea Tarn", 31, "\n"), "GAP", "",
     hand_over::terminal, hang_up::signals_terminal_kept},
    {"SynchronetSocket", "sbbs/node1", "DOOR32.SYS", door32_sys("Rhea Tarn", socket_handle),
     "DOOR32", "TELNET = OFF\r\n", hand_over::socket, hang_up::socket_closed},
    {"Mystic", "mystic/temp1", "DOOR32.SYS", door32_sys("Rhea Tarn", socket_handle), "DOOR32", "",
     hand_over::socket, hang_up::sigterm},
    {"EnigmaDoorSys", "enigma/drop/node1", "DOOR.SYS", door_sys("Rhea Tarn", 52), "GAP", "",
     hand_over::terminal, hang_up::sighup_terminal_kept, "\r\n", true},
    {"EnigmaDoor32", "enigma/drop/node1", "door32.sys", door32_sys("Rhea Tarn", -1), "DOOR32", "",
     hand_over::terminal, hang_up::sighup_terminal_kept, std::string("\r\0", 2), true},
    // ENiGMA dies in the middle of the call: the kernel hangs its terminals up.
    {"EnigmaCrash", "enigma/drop/node1", "door32.sys", door32_sys("Rhea Tarn", -1), "DOOR32", "",
     hand_over::terminal, hang_up::terminal_closed, "\r\n", true},
    {"Wwiv", "wwiv/e/1/temp", "chain.txt", chain_txt("Rhea Tarn"), "WWIV", "", hand_over::terminal,
     hang_up::terminal_closed, std::string("\r\0", 2), true, launch::bash_chain},
    {"Magicka", "magicka/node1", "door32.sys", door32_sys("Rhea Tarn", socket_handle), "DOOR32", "",
     hand_over::socket, hang_up::socket_closed},
    {"MgettySerialLine", "line1", "DOOR.SYS", door_sys("Rhea Tarn", 31), "GAP", "",
     hand_over::terminal, hang_up::terminal_closed},
};

// WWIV's terminal: cooked with echo, ISTRIP and IXON, and control characters left as whatever
// ran last set them; here letters of the caller's name, so a door that kept any of the
// terminal's line discipline would lose them or be stopped by them.
void wwiv_terminal(termios& modes) {
  modes.c_iflag |= ISTRIP | IXON;
  modes.c_lflag |= ECHO | ICANON | ISIG;
  modes.c_cc[VINTR] = 'T';
  modes.c_cc[VSTOP] = 'a';
  modes.c_cc[VERASE] = 'n';
  modes.c_cc[VEOF] = 'e';
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 50;
}

class HostStart : public ::testing::Test {
 protected:
  HostStart() { write_small_world(dir); }
  std::string error_log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }

  spawn_options host_start(const host_recipe& recipe) {
    const std::filesystem::path drop = dir.path() / recipe.drop_directory;
    std::filesystem::create_directories(drop);
    dir.write_file(std::string(recipe.drop_directory) + "/" + recipe.drop_file, recipe.drop_text);
    dir.write_file("VOIDLNCR.CFG", read_bytes(dir, "VOIDLNCR.CFG") + recipe.config);
    spawn_options options = game_options(dir, {"1", drop.string(), recipe.type});
    if (recipe.line == hand_over::socket) options.line_fd = socket_handle;
    if (recipe.start == launch::bash_chain) {
      options.argv = {"/bin/bash", "-c",
                      "cd '" + dir.path().string() + "' && '" + program_path() + "' 1 '" +
                          drop.string() + "' " + recipe.type};
      options.cwd = "/";
      options.pty_modes = wwiv_terminal;
      options.keep_fds = host_fds.numbers();
    }
    return options;
  }

  game_dir dir;
  host_descriptors host_fds{dir.path() / "node.dat"};
};

class HostRecipe : public HostStart, public ::testing::WithParamInterface<host_recipe> {};

// Synchronet's hang-up: SIGHUP, then SIGTERM and SIGKILL 5 s apart while the door lives on.
std::optional<int> end_after_signals(door_session& s) {
  s.send_signal(SIGHUP);
  for (const int next : {SIGTERM, SIGKILL}) {
    if (const std::optional<int> code = s.wait_exit(seconds(5))) return code;
    s.send_signal(next);
  }
  return s.wait_exit(seconds(5));
}

std::optional<int> end_call(door_session& s, terminal& caller, hang_up end) {
  switch (end) {
    case hang_up::terminal_closed:
    case hang_up::socket_closed:
      caller.hang_up();
      break;
    case hang_up::signals_terminal_kept:
      return end_after_signals(s);
    case hang_up::sighup_terminal_kept:
      s.send_signal(SIGHUP);
      break;
    case hang_up::sigterm:
      s.send_signal(SIGTERM);
      break;
  }
  return s.wait_exit(seconds(5));
}

// The screen the caller sees when the host turns every LF into CR LF on the way.
std::string screen_through_host(const terminal& caller) {
  std::string bytes;
  for (const char c : caller.raw()) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  screen translated(caller.columns(), caller.rows(), [](std::string_view) {});
  translated.feed(bytes);
  return translated.text();
}

// The caller registers a pilot with the host's Enter (each typed key shows once: the door took
// its terminal out of cooked mode, so the host's echo does not double it), reaches Central
// Command and hangs up as the host signals it; the door ends at once with the player saved: its
// time stands still meanwhile, so it cannot have waited on it.
TEST_P(HostRecipe, TheDoorServesTheCallerAndEndsOnTheHostsHangUp) {
  const host_recipe& recipe = GetParam();
  spawn_options options = host_start(recipe);
  options.driven_clock = true;
  door_session s(options);
  terminal& caller = recipe.line == hand_over::socket ? s.line() : s.console();

  ASSERT_TRUE(caller.wait_for_text("You print: Captain ")) << caller.dump();
  caller.type("Rhea Tarn" + recipe.enter);
  ASSERT_TRUE(caller.wait_for_text("You print: USS ")) << caller.dump();
  EXPECT_TRUE(caller.contains("You print: Captain Rhea Tarn")) << caller.dump();
  EXPECT_FALSE(caller.contains("Rhea TarnRhea Tarn")) << caller.dump();
  EXPECT_FALSE(caller.contains("RRhh")) << caller.dump();
  caller.type("Kestrel" + recipe.enter);
  ASSERT_TRUE(caller.wait_for_text("Desired graphics: ")) << caller.dump();
  EXPECT_TRUE(caller.contains("You print: USS Kestrel")) << caller.dump();
  caller.type("1");
  ASSERT_TRUE(caller.wait_for_text("Welcome to the Imperial Flight Academy")) << caller.dump();
  ASSERT_TRUE(reach_central_command(caller)) << caller.dump();
  if (recipe.lf_to_crlf) {
    EXPECT_EQ(screen_through_host(caller), caller.text()) << "the host's CR LF moves the screen";
  }
  if (recipe.line == hand_over::socket) {
    EXPECT_EQ(caller.raw().find('\xff') != std::string::npos, *recipe.config == '\0')
        << "telnet negotiation only where TELNET is on";
  }
  if (recipe.start == launch::bash_chain) {
    EXPECT_EQ(host_fds.held_by(door_process(s.pid())), std::vector<int>{})
        << "the door holds the host's descriptors";
  }

  ASSERT_TRUE(s.hold_clock()) << caller.dump();
  EXPECT_EQ(end_call(s, caller, recipe.end), 0) << caller.dump();
  EXPECT_NE(error_log().find("Rhea Tarn at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Loss of carrier."), std::string::npos) << error_log();
  const roster_view saved = roster_slot(dir, 0);
  EXPECT_EQ(saved.user_name, "RHEA TARN");
  EXPECT_EQ(saved.in_use, 0) << "the player was saved";
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostRecipe, ::testing::ValuesIn(recipes),
                         [](const ::testing::TestParamInfo<host_recipe>& recipe) {
                           return std::string(recipe.param.name);
                         });

const host_recipe& recipe_named(std::string_view name) {
  for (const host_recipe& recipe : recipes) {
    if (recipe.name == name) return recipe;
  }
  throw std::invalid_argument(std::string(name));
}

// WWIV's Enter is CR NUL: the NUL that follows the command is read and carries no key, and the
// flight display goes on with the world's ticks until the ship has arrived.
TEST_F(HostStart, WwivsEnterInFlightLeavesTheWorldTicking) {
  write_world_with_neighbour(dir);
  write_plain_frames(dir);
  use_short_update_period(dir);
  const host_recipe& wwiv = recipe_named("Wwiv");
  spawn_options options = host_start(wwiv);
  options.driven_clock = true;
  door_session s(options);
  ASSERT_TRUE(register_pilot(s, "Rhea Tarn", "Kestrel")) << s.dump();
  ASSERT_TRUE(reach_central_command(s)) << s.dump();
  fly_from_central_command(s.console());
  ASSERT_TRUE(s.console().contains("In orbit above Planet 0.")) << s.dump();
  s.type("nav pl 1" + wwiv.enter);
  ASSERT_TRUE(s.wait_for_text(" Navigation lock on Planet 1 at")) << s.dump();
  // Two update periods in a moment: the ship gets there only if the world went on ticking.
  ASSERT_TRUE(s.advance_clock(10s)) << s.dump();
  EXPECT_TRUE(s.wait_for_text(" Arrived at Planet 1.")) << s.dump();
  s.hang_up();
  EXPECT_EQ(s.wait_exit(seconds(5)), 0);
}

}  // namespace
}  // namespace e2e
