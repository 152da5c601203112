/*
 * Tests that remove_game_files deletes the game's files in its fixed order, announces only those
 * that exist and leaves other files alone. The fixture gives each test a scratch directory and a
 * session whose line records the announcements.
 */
#include "core/world/world_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "door/testing/session_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class world_files_test : public session_fixture {
 protected:
  // The settings are shared by the whole program, so the changed score file name must not reach
  // the next test.
  ~world_files_test() override { settings() = game_settings{}; }
  scratch_dir dir;
};

TEST_F(world_files_test, removes_the_game_files_that_exist_in_their_order) {
  std::snprintf(state().error_log_name, sizeof state().error_log_name, "%s", "Node.log");
  // The name is in DOS style: the file is created as scores/Teams.TXT, while the announcement
  // shows the name with its backslash.
  std::snprintf(settings().team_scores_file, sizeof settings().team_scores_file, "%s",
                "scores\\Teams.TXT");
  fs::create_directories("messages");
  fs::create_directories("scores");
  // Written in an order of their own; removal follows the fixed order.
  for (const char* name :
       {"messages/VLMsgs.499", "VLAngles.DAT", "messages/VLMsgs.idx", "VLStarXY.DAT",
        "scores/Teams.TXT", "VLTeams.DAT", "VLStars.DAT", "Node.log", "VLRoster.DAT", "VLSysop.BUL",
        "messages/VLMsgs.0", "VLPCScor.DAT", "messages/VLMsgs.500", "VLPlayer.DAT"}) {
    // VLIndex.DAT, VLColony.DAT and some score files are not created, and the expected output has
    // no line for them.
    write_file(name, "x");
  }
  remove_game_files();
  EXPECT_EQ(line.sent(),
            "Removing 'Node.log'.\r\n"
            "Removing 'VLRoster.DAT'.\r\n"
            "Removing 'VLStars.DAT'.\r\n"
            "Removing 'VLTeams.DAT'.\r\n"
            "Removing 'VLSysop.BUL'.\r\n"
            "Removing 'scores\\Teams.TXT'.\r\n"
            "Removing 'VLPCScor.DAT'.\r\n"
            "Removing 'VLAngles.DAT'.\r\n"
            "Removing 'VLStarXY.DAT'.\r\n"
            "Removing 'messages\\VLMsgs.idx'.\r\n"
            "Removing 'messages\\VLMsgs.0'.\r\n"
            "Removing 'messages\\VLMsgs.499'.\r\n");
  for (const char* gone : {"Node.log", "VLStars.DAT", "scores/Teams.TXT", "messages/VLMsgs.idx",
                           "messages/VLMsgs.499"}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
  }
  // Message numbers end at 499, so 500 is the first that must survive.
  EXPECT_TRUE(fs::exists("messages/VLMsgs.500")) << "past the message base's largest size";
  EXPECT_TRUE(fs::exists("VLPlayer.DAT")) << "not a game file";
}

TEST_F(world_files_test, empty_directory_announces_nothing) {
  remove_game_files();
  EXPECT_EQ(line.sent(), "");
}

}  // namespace
