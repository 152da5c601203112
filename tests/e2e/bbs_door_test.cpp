// The door started as a BBS starts it: a drop file, the caller on the door's terminal or on a
// socket handed over through DOOR32.SYS, and the caller hanging up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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

// A DOOR.SYS (31 lines are needed): port, snoop, the caller's name, security level, seconds
// left.
std::string door_sys(const std::string& name, std::int64_t seconds_left,
                     std::size_t line_count = 31) {
  // At least 18 lines are made so that the assignment to index 17 stays in range whatever count is
  // asked for; the resize below then cuts the list to that count.
  std::vector<std::string> lines(std::max<std::size_t>(line_count, 18), "0");
  lines[0] = "COM1:";
  lines[5] = "Y";
  lines[7] = "Y";
  lines[9] = name;
  lines[14] = "100";
  lines[17] = std::to_string(seconds_left);
  std::string text;
  lines.resize(line_count);
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// lines numbered "Intro line N", each ending in CR LF.
std::string numbered_text(int lines) {
  std::string text;
  for (int n = 1; n <= lines; ++n) text += "Intro line " + std::to_string(n) + "\r\n";
  return text;
}

// A pseudo-terminal standing in for a serial port: the door opens its device, the test is the
// caller at the other end.
class caller_tty {
 public:
  caller_tty() {
    // O_NOCTTY keeps the device from becoming the test's own controlling terminal, O_CLOEXEC keeps
    // this end out of the door's process, and O_NONBLOCK stops a read from hanging.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // If a step fails, device_ stays empty, and that is how a test learns that there is no
    // terminal.
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      device_ = ::ptsname(master_);
    }
  }
  ~caller_tty() {
    if (master_ >= 0) ::close(master_);
  }
  // The object owns the descriptor; a copy would close it a second time.
  caller_tty(const caller_tty&) = delete;
  caller_tty& operator=(const caller_tty&) = delete;

  const std::string& device() const { return device_; }
  // Reads what the door sends until text has come or the timeout passes.
  bool wait_for(std::string_view text, std::chrono::milliseconds timeout = default_timeout) {
    // The deadline is fixed once, so a door that keeps sending other text cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // received_ is never cleared, so text that came during an earlier wait matches at once.
    while (received_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{master_, POLLIN, 0};
      // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
      // give up.
      if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      // On Linux, reading the master fails once the door has closed the device, so the wait ends
      // early instead of running to the deadline.
      if (got <= 0) return false;
      received_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

 private:
  int master_ = -1;
  std::string device_;
  std::string received_;
};

std::string door32_sys(const std::string& name, int descriptor, int minutes_left,
                       int comm_type = 2) {
  return std::to_string(comm_type) + "\r\n" + std::to_string(descriptor) +
         "\r\n38400\r\nStarport BBS\r\n7\r\n" + name + "\r\n" + name + "\r\n100\r\n" +
         std::to_string(minutes_left) + "\r\n1\r\n3\r\n";
}

class BbsDoor : public ::testing::Test {
 protected:
  BbsDoor() {
    write_small_world(dir);
    std::filesystem::create_directories(dir.path() / "node1");
    dir.write_file("node1/NODES.BBS", "COM1\n");
    dir.write_file("node1/PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\n");
  }

  // The door on node 1 with the drop file kind names, on a clock the test drives.
  spawn_options driven_door(const std::string& kind) const {
    return driven_game_options(dir, {"1", (dir.path() / "node1").string(), kind});
  }

  // A caller on the door's own terminal, as BBSes run native doors.
  std::unique_ptr<door_session> start_stdio_door(std::int64_t seconds_left,
                                                 const std::string& name = "Rhea Tarn") {
    dir.write_file("node1/door.sys", door_sys(name, seconds_left));
    return std::make_unique<door_session>(driven_door("gap"));
  }

  std::string error_log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }

  game_dir dir;
};

TEST_F(BbsDoor, ACallerOnTheDoorsTerminalPlaysWithoutALocalStatusLine) {
  auto s = start_stdio_door(3600);
  ASSERT_TRUE(s->wait_for_text("You print: Captain")) << s->dump();
  EXPECT_EQ(s->row_text(24), "") << "the status line belongs to a local console";
  s->type("rhea tarn");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("You print: Captain Rhea Tarn")) << s->dump();
  // With its time standing still the door can only end at once, without a pause.
  ASSERT_TRUE(s->hold_clock()) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(), 0) << "the door waits on its clock after the hang-up";
  EXPECT_NE(error_log().find("Rhea Tarn at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Loss of carrier."), std::string::npos) << error_log();
}

TEST_F(BbsDoor, TheTimeLeftFromTheDropFileEndsTheCall) {
  auto s = start_stdio_door(2);
  s->advance_clock_until([&] { return s->finished(); }, seconds(1), 20);
  EXPECT_EQ(s->wait_exit(), 0) << s->dump();
  EXPECT_NE(s->raw().find('\a'), std::string::npos) << "the five-minute warning rings";
  EXPECT_NE(error_log().find("Error: Game connect time exhausted."), std::string::npos)
      << error_log();
}

TEST_F(BbsDoor, ASocketCallerThroughDoor32IsServedAndItsHangUpEndsTheDoor) {
  dir.write_file("node1/DOOR32.SYS", door32_sys("Jim Kirk", 60, 45));
  spawn_options options = driven_door("DOOR32");
  options.line_fd = 60;
  door_session s(options);
  terminal& caller = s.line();
  ASSERT_TRUE(caller.wait_for_text("You print: Captain")) << caller.dump();
  caller.type("jim kirk");
  caller.key(key_code::enter);
  ASSERT_TRUE(caller.wait_for_text("You print: Captain Jim Kirk")) << caller.dump();
  // The local console shows the caller's screen, under the sysop's status line.
  EXPECT_EQ(s.console().find_in_row(24, "JIM KIRK"), 0) << s.console().dump();

  ASSERT_TRUE(s.hold_clock()) << s.dump();
  caller.hang_up();
  EXPECT_EQ(s.wait_exit(), 0) << "the door waits on its clock after the hang-up";
  EXPECT_NE(error_log().find("Jim Kirk at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Loss of carrier."), std::string::npos) << error_log();
}

// A BBS running the door on its terminal writes comm type 0 and handle -1: that is a caller too,
// held to the time the drop file gives, with no sysop's status line on the caller's screen.
TEST_F(BbsDoor, ADoor32CommType0CallerIsHeldToItsTimeWithoutAStatusLine) {
  dir.write_file("node1/DOOR32.SYS", door32_sys("Jim Kirk", -1, 0, 0));
  door_session s(driven_door("DOOR32"));
  s.advance_clock_until([&] { return s.finished(); }, seconds(1), 20);
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  EXPECT_TRUE(s.console().contains("Error: Game connect time exhausted.")) << s.dump();
  EXPECT_EQ(s.raw().find("\x1b[1;24r"), std::string::npos) << s.dump();
  EXPECT_EQ(s.raw().find("JIM KIRK"), std::string::npos) << "no status line: " << s.dump();
  EXPECT_NE(error_log().find("Jim Kirk at "), std::string::npos) << error_log();
}

TEST_F(BbsDoor, AMissingOrShortDropFileEndsWithItsMessage) {
  dir.write_file("node1/DOOR.SYS", door_sys("Rhea Tarn", 600, 30));
  door_session s(driven_door("GAP"));
  EXPECT_EQ(wait_exit_past_pauses(s), 0);
  EXPECT_NE(s.raw().find("Error: Can't read record in DOOR.SYS"), std::string::npos) << s.dump();
}

TEST_F(BbsDoor, WithoutNodesBbsTheCallerIsOnTheDoorsTerminalAndSeesWholeScreens) {
  std::filesystem::remove(dir / "node1/NODES.BBS");
  std::filesystem::remove(dir / "node1/PORTS.BBS");
  // This setting makes the 30-line file the intro, long enough to overflow a 25-row screen and
  // bring up the [M]ore prompt.
  dir.write_file("VOIDLNCR.CFG", "INTRO_FILE = LONG.TXT\r\n");
  dir.write_file("LONG.TXT", numbered_text(30));
  auto s = start_stdio_door(3600);
  ASSERT_TRUE(s->wait_for_text("You print: Captain ")) << s->dump();
  s->type("Rhea Tarn\r");
  ASSERT_TRUE(s->wait_for_text("You print: USS ")) << s->dump();
  s->type("Kestrel\r");
  ASSERT_TRUE(s->wait_for_text("Desired graphics: ")) << s->dump();
  s->type("1");
  // A cleared screen starts at the top even on a terminal that does not home on clearing.
  ASSERT_TRUE(s->wait_for_text("[M]ore, [S]top, or [C]ontinuous")) << s->dump();
  EXPECT_EQ(s->row_text(0), "Intro line 1") << s->dump();
  s->type("c");
  // The door's terminal has 25 rows: the file's last line stays clear of the prompt.
  ASSERT_TRUE(s->wait_until([&] {
    return s->console().find_in_row(23, "Press any key to continue...") >= 0;
  })) << s->dump();
  EXPECT_EQ(s->row_text(22), "Intro line 30") << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_until([&] { return s->console().find_in_row(11, "Version 1.10") >= 0; }))
      << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text("[E] Exit Void Lancer")) << s->dump();
  EXPECT_TRUE(exit_game(*s)) << s->dump();
  // DOOR.SYS is written without a board name and the configuration sets none, so the goodbye says
  // "None".
  EXPECT_NE(s->raw().find("Returning you to the None."), std::string::npos) << s->dump();
}

TEST_F(BbsDoor, AFailureBeforeTheDropFileShowsItsMessageAloneAndNamesNoCaller) {
  dir.write_file("node1/NODES.BBS", "COMX\n");
  auto s = start_stdio_door(3600);
  EXPECT_EQ(wait_exit_past_pauses(*s), 0) << s->dump();
  EXPECT_TRUE(s->console().contains("Error: Invalid device in NODES.BBS")) << s->dump();
  // The door's terminal may be the caller's: no scroll region, no status line, no goodbye.
  EXPECT_EQ(s->raw().find("\x1b[1;24r"), std::string::npos) << s->dump();
  EXPECT_EQ(s->raw().find("\x1b[25;1H"), std::string::npos) << s->dump();
  EXPECT_EQ(s->raw().find("Thanks for playing"), std::string::npos) << s->dump();
  EXPECT_NE(error_log().find("(unknown caller) at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Invalid device in NODES.BBS"), std::string::npos);
}

// One configuration and what the caller should get from it. what becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores; config is the whole text of
// VOIDLNCR.CFG.
struct socket_case {
  const char* what;
  const char* config;
  bool telnet_offered;
  const char* goodbye;
};

void PrintTo(const socket_case& c, std::ostream* out) { *out << c.what; }

class BbsDoorSocket : public BbsDoor, public ::testing::WithParamInterface<socket_case> {};

TEST_P(BbsDoorSocket, TheConfigurationShapesTheLineFromItsFirstByteAndNamesTheBoard) {
  const socket_case& c = GetParam();
  dir.write_file("VOIDLNCR.CFG", c.config);
  dir.write_file("node1/DOOR32.SYS", door32_sys("Jim Kirk", 60, 45));
  spawn_options options = game_options(dir, {"1", (dir.path() / "node1").string(), "DOOR32"});
  options.line_fd = 60;
  door_session s(options);
  terminal& caller = s.line();
  ASSERT_TRUE(register_pilot(caller, "Jim Kirk", "Enterprise")) << caller.dump();
  // Byte 0xFF opens every telnet command. raw() is searched rather than the screen, since the
  // terminal would not show such bytes as text.
  EXPECT_EQ(caller.raw().find('\xff') != std::string::npos, c.telnet_offered) << caller.raw();
  ASSERT_TRUE(reach_central_command(caller)) << caller.dump();
  EXPECT_TRUE(exit_game(s, caller)) << caller.dump();
  EXPECT_NE(caller.raw().find(c.goodbye), std::string::npos) << caller.dump();
}

// The first case takes the board's name from DOOR32.SYS; the second shows that BBS_NAME overrides
// it and that TELNET = OFF keeps telnet commands off the line.
const socket_case socket_cases[] = {
    {"defaults", "", true, "Returning you to the Starport BBS."},
    {"telnet_off_and_board_named", "TELNET = OFF\r\nBBS_NAME = Nebula Nine\r\n", false,
     "Returning you to the Nebula Nine."},
};

INSTANTIATE_TEST_SUITE_P(Settings, BbsDoorSocket, ::testing::ValuesIn(socket_cases),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(BbsDoor, TheConsoleShowsTheCallerUnderTheStatusLineOnlyWhileTheSysopWatches) {
  for (const bool watching : {true, false}) {
    SCOPED_TRACE(watching ? "snoop on" : "snoop off");
    // Declared before the session, so it is destroyed after it and the device outlives the door
    // that has it open.
    caller_tty caller;
    ASSERT_FALSE(caller.device().empty());
    std::string drop = door_sys("Rhea Tarn", 3600);
    // The first line holding just Y is index 5, the snoop flag; the search skips the CR LF before
    // it. The other Y, at index 7, stays as it is.
    drop[drop.find("\r\nY\r\n") + 2] = watching ? 'Y' : 'N';
    dir.write_file("node1/DOOR.SYS", drop);
    spawn_options options = game_options(dir, {"1", (dir.path() / "node1").string(), "GAP"});
    // Points COM1 at the pseudo-terminal, so the caller is there and the session's own terminal is
    // purely the local console.
    options.env = {"VOIDLNCR_COM1=" + caller.device()};
    door_session s(options);
    ASSERT_TRUE(caller.wait_for("You print: Captain ")) << s.dump();
    if (watching) {
      ASSERT_TRUE(s.wait_for_text("You print: Captain ")) << s.dump();
      EXPECT_EQ(s.console().find_in_row(24, "RHEA TARN"), 0) << s.dump();
    } else {
      // Waiting for this sequence shows that the door has set up the console, so the missing text
      // below is not just a door that has yet to draw.
      ASSERT_TRUE(s.wait_for_output("\x1b[?25l")) << "the cursor is hidden";
      EXPECT_FALSE(s.console().contains("You print: Captain")) << s.dump();
      EXPECT_EQ(s.row_text(24), "") << s.dump();
    }
    s.send_signal(SIGTERM);
    EXPECT_EQ(s.wait_exit(seconds(5)), 0);
  }
}

// Control bytes and escape sequences in a drop file's name never reach the files.
TEST_F(BbsDoor, ANameFromTheDropFileIsStoredAndLoggedPrintable) {
  // Whole sequences have to go, not just the ESC byte: dropping that alone would leave
  // "[1;31mRhea". What remains is "Rhea Tarn", stored in capitals and logged as spelled.
  auto s = start_stdio_door(3600, "\x1b[1;31mRhea\x07 Tarn\x1b[0m");
  ASSERT_TRUE(register_pilot(*s, "Rhea", "Kestrel")) << s->dump();
  ASSERT_TRUE(reach_central_command(*s)) << s->dump();
  // Hanging up makes the door write a log entry, which the checks below need.
  s->hang_up();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
  EXPECT_EQ(index_slot(dir, 0).user_name, "RHEA TARN");
  EXPECT_EQ(roster_slot(dir, 0).user_name, "RHEA TARN");
  EXPECT_NE(error_log().find("Rhea Tarn at "), std::string::npos) << error_log();
  EXPECT_EQ(error_log().find_first_of("\x1b\x07"), std::string::npos) << error_log();
}

TEST_F(BbsDoor, ADropFileWithoutANameEndsTheDoorWithItsMessage) {
  for (const std::string name : {"", "   ", "\x1b[0m\x07"}) {
    auto s = start_stdio_door(3600, name);
    ASSERT_TRUE(s->wait_for_text("Error: The drop file gives no user name.")) << s->dump();
    EXPECT_EQ(wait_exit_past_pauses(*s), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "VLIndex.DAT")) << "nobody was registered";
  }
}

// Seconds left past the largest time of day the door holds are as good as endless.
TEST_F(BbsDoor, SecondsLeftPastTheLargestTimeSaturate) {
  // 2147483648 is one more than a signed 32-bit number holds. Wrapped, it would turn negative and
  // the call would be over at once; reaching the prompt shows that it does not.
  auto s = start_stdio_door(std::int64_t{1} << 31);
  ASSERT_TRUE(s->wait_for_text("You print: Captain")) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
}

}  // namespace
}  // namespace e2e
