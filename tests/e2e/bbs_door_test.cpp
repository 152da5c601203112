// The door started as a BBS starts it: a drop file, the caller on the door's terminal or on a
// socket handed over through DOOR32.SYS, and the caller hanging up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

std::string door32_sys(const std::string& name, int descriptor, int minutes_left) {
  return "2\r\n" + std::to_string(descriptor) + "\r\n38400\r\nStarport BBS\r\n7\r\n" + name +
         "\r\n" + name + "\r\n100\r\n" + std::to_string(minutes_left) + "\r\n1\r\n3\r\n";
}

class BbsDoor : public ::testing::Test {
 protected:
  BbsDoor() {
    write_small_world(dir);
    std::filesystem::create_directories(dir.path() / "node1");
    dir.write_file("node1/NODES.BBS", "COM1\n");
    dir.write_file("node1/PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\n");
  }

  // A caller on the door's own terminal, as BBSes run native doors.
  std::unique_ptr<door_session> start_stdio_door(std::int64_t seconds_left,
                                                 const std::string& name = "Rhea Tarn") {
    dir.write_file("node1/door.sys", door_sys(name, seconds_left));
    return std::make_unique<door_session>(
        game_options(dir, {"1", (dir.path() / "node1").string(), "gap"}));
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
  s->hang_up();
  const auto hung_up = std::chrono::steady_clock::now();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - hung_up, seconds(2));
  EXPECT_NE(error_log().find("Rhea Tarn at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Loss of carrier."), std::string::npos) << error_log();
}

TEST_F(BbsDoor, TheTimeLeftFromTheDropFileEndsTheCall) {
  auto s = start_stdio_door(2);
  EXPECT_EQ(s->wait_exit(seconds(15)), 0) << s->dump();
  EXPECT_NE(s->raw().find('\a'), std::string::npos) << "the five-minute warning rings";
  EXPECT_NE(error_log().find("Error: Game connect time exhausted."), std::string::npos)
      << error_log();
}

TEST_F(BbsDoor, ASocketCallerThroughDoor32IsServedAndItsHangUpEndsTheDoor) {
  dir.write_file("node1/DOOR32.SYS", door32_sys("Jim Kirk", 60, 45));
  spawn_options options = game_options(dir, {"1", (dir.path() / "node1").string(), "DOOR32"});
  options.line_fd = 60;
  door_session s(options);
  terminal& caller = s.line();
  ASSERT_TRUE(caller.wait_for_text("You print: Captain")) << caller.dump();
  caller.type("jim kirk");
  caller.key(key_code::enter);
  ASSERT_TRUE(caller.wait_for_text("You print: Captain Jim Kirk")) << caller.dump();
  // The local console shows the caller's screen, under the sysop's status line.
  EXPECT_EQ(s.console().find_in_row(24, "JIM KIRK"), 0) << s.console().dump();

  caller.hang_up();
  const auto hung_up = std::chrono::steady_clock::now();
  EXPECT_EQ(s.wait_exit(seconds(5)), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - hung_up, seconds(2));
  EXPECT_NE(error_log().find("Jim Kirk at "), std::string::npos) << error_log();
  EXPECT_NE(error_log().find("Error: Loss of carrier."), std::string::npos) << error_log();
}

TEST_F(BbsDoor, AMissingOrShortDropFileEndsWithItsMessage) {
  dir.write_file("node1/DOOR.SYS", door_sys("Rhea Tarn", 600, 30));
  door_session s(game_options(dir, {"1", (dir.path() / "node1").string(), "GAP"}));
  EXPECT_EQ(s.wait_exit(seconds(10)), 0);
  EXPECT_NE(s.raw().find("Error: Can't read record in DOOR.SYS"), std::string::npos) << s.dump();
}

// Control bytes and escape sequences in a drop file's name never reach the files.
TEST_F(BbsDoor, ANameFromTheDropFileIsStoredAndLoggedPrintable) {
  auto s = start_stdio_door(3600, "\x1b[1;31mRhea\x07 Tarn\x1b[0m");
  ASSERT_TRUE(register_pilot(*s, "Rhea", "Kestrel")) << s->dump();
  ASSERT_TRUE(reach_central_command(*s)) << s->dump();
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
    EXPECT_EQ(s->wait_exit(seconds(10)), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "VLIndex.DAT")) << "nobody was registered";
  }
}

// Seconds left past the largest time of day the door holds are as good as endless.
TEST_F(BbsDoor, SecondsLeftPastTheLargestTimeSaturate) {
  auto s = start_stdio_door(std::int64_t{1} << 31);
  ASSERT_TRUE(s->wait_for_text("You print: Captain")) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
}

}  // namespace
}  // namespace e2e
