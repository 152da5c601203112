/*
 * Tests the door's error log, fatal exit and configuration reader against real files. A fixture
 * points the process-wide door state at a log in a temporary directory; the tests then compare the
 * files or the recorded configuration lines. A fake clock fixes the time where whole log entries
 * are compared. The fatal exit runs in a child process, since it ends the process that calls it.
 */
#include "door/entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "door/door_state.h"
#include "door/files/shared_file.h"
#include "door/testing/fake_clock.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class entry_test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vl_entry_" + std::to_string(getpid()));
    fs::create_directories(dir);
    log_path = dir / "VOIDLNCR.ERR";
    door_state& door = door_state_of_process();
    std::snprintf(door.error_log_name, sizeof door.error_log_name, "%s", log_path.c_str());
    // Pads the name with blanks to 31 characters; the expected entries lack them, so they also
    // check the trimming.
    std::snprintf(door.login_name, sizeof door.login_name, "%-31s", "Initializing");
  }
  void TearDown() override {
    fs::remove_all(dir);
    reset_door_state();
  }
  fs::path dir;
  fs::path log_path;
};

int exit_handler_calls = 0;
// A file carries the count out of the child process, whose changes to variables the parent does
// not see.
std::string handler_log;

void counting_exit_handler() {
  ++exit_handler_calls;
  std::ofstream(handler_log, std::ios::app) << "handler " << exit_handler_calls << '\n';
  // Enters door_exit again from inside it; the flag set before the handler ran makes this call
  // skip the handler and finish the exit.
  door_exit();
}

TEST_F(entry_test, FatalErrorLogsRunsTheHandlerOnceAndExitsWithZero) {
  handler_log = (dir / "handler.txt").string();
  EXPECT_EXIT(
      {
        scoped_fake_clock clock(21, 7, 0);
        static DoorSetup setup{};
        setup.exit_handler = counting_exit_handler;
        door_state_of_process().setup = &setup;
        fatal_error("Error: Loss of carrier.");
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(handler_log), "handler 1\n");
  EXPECT_EQ(read_file(log_path),
            "Initializing at 21:07  1/15/2024\r\nError: Loss of carrier.\r\n\r\n");
}

TEST_F(entry_test, LogEntriesAreAppended) {
  scoped_fake_clock clock(9, 30, 0);
  log_error(false, "first");
  log_error(false, "second");
  EXPECT_EQ(read_file(log_path),
            "Initializing at 09:30  1/15/2024\r\nfirst\r\n\r\n"
            "Initializing at 09:30  1/15/2024\r\nsecond\r\n\r\n");
}

// Only the log gets the system's words, beside the fixed text they explain, and only for the
// failure they belong to.
TEST_F(entry_test, TheLogNamesTheSystemsReasonBesideAFileFailure) {
  scoped_fake_clock clock(9, 30, 0);
  SharedFile folder;
  set_shared_file_path(folder, dir.c_str());
  // Opening a directory for update fails, and the system error kept from it reaches the first
  // entry only, because logging clears it.
  ASSERT_EQ(open_shared_file(folder, open_mode::update, true, false), file_failed);
  const char* message = "Could not open 'folder': Unknown file error";
  log_error(false, message);
  log_error(false, message);
  EXPECT_EQ(read_file(log_path),
            "Initializing at 09:30  1/15/2024\r\n"
            "Could not open 'folder': Unknown file error (Is a directory)\r\n\r\n"
            "Initializing at 09:30  1/15/2024\r\n"
            "Could not open 'folder': Unknown file error\r\n\r\n");
}

TEST_F(entry_test, AnUnwritableLogIsSilent) {
  door_state& door = door_state_of_process();
  std::snprintf(door.error_log_name, sizeof door.error_log_name, "%s", dir.c_str());
  EXPECT_EQ(log_error(false, "nowhere to go"), 0);
}

std::vector<std::pair<std::string, std::string>> config_lines;
void record_line(const char* key, const char* value) { config_lines.emplace_back(key, value); }

// The key is read up to the first blank, so MAX_PLAYERS=20 is swallowed whole and no equal sign is
// left to match. SYSOP_NAME gets no value, because the blank after the equal sign in the scan
// format also skips the line end. The 300 K's overflow the 256-byte line buffer: the first piece
// has no equal sign, and the rest, which has one, is dropped.
TEST_F(entry_test, ConfigurationLinesNeedBlanksAroundTheEqualSign) {
  const fs::path config = dir / "VOIDLNCR.CFG";
  std::ofstream(config, std::ios::binary) << "MAX_PLAYERS=20\r\n"
                                          << "max_players = 20\r\n"
                                          << "; a comment line\n"
                                          << "BBS_NAME = The Outpost  \n"
                                          << "SYSOP_NAME =\n"
                                          << std::string(300, 'K') << " = too long\n"
                                          << "TEST_CONFIG = ON\n";
  config_lines.clear();
  read_config_file(config.c_str(), record_line);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MAX_PLAYERS", "20"}, {"BBS_NAME", "The Outpost  "}, {"TEST_CONFIG", "ON"}};
  EXPECT_EQ(config_lines, expected);
}

TEST_F(entry_test, AMissingConfigurationIsLoggedAndTheGameGoesOn) {
  config_lines.clear();
  read_config_file((dir / "missing.cfg").c_str(), record_line);
  EXPECT_TRUE(config_lines.empty());
  EXPECT_NE(read_file(log_path).find("Error reading config file ("), std::string::npos);
}

}  // namespace
