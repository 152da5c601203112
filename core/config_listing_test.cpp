/*
 * Checks the exact text of both configuration screens without a door session. Each test starts
 * from a default settings record, changes it through apply_config_line where needed, and compares
 * the returned lines, mostly joined into one string. A null set-up record is passed throughout, so
 * the lines touch the local settings alone.
 */
#include "core/config_listing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "core/config.h"

namespace {

// Joining the lines before comparing also pins their order and their line ends, including the
// blank lines that headings bring along.
std::string joined(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::string());
}

// Compares the whole screen, so a changed default, a new setting or a shifted column fails here
// and the expected text must change with it.
TEST(config_listing, settings_screen_of_the_defaults) {
  EXPECT_EQ(joined(config_settings_screen(game_settings{})),
            "Configuration information contained in: VoidLncr.CFG\r\n"
            "\r\nOn/Off Switches:\r\n"
            "  TEST_CONFIG      = [OFF]\r\n"
            "  DOWNLOAD_PACKAGE = [OFF]\r\n"
            "  SHOW_INHABITED   = [OFF]\r\n"
            "\r\nGame Constraint Settings:\r\n"
            "  MAX_PLAYERS      = [20]\r\n"
            "  MAX_MESSAGES     = [100]\r\n"
            "  MAX_MSG_LINES    = [30]\r\n"
            "  COMPUTER_ENEMIES = [5]\r\n"
            "  UPDATE_THRESHOLD = [10]\r\n"
            "\r\nEditor Priviledges:\r\n"
            "  SYSOP1_NAME      = []\r\n"
            "  SYSOP2_NAME      = []\r\n"
            "  SYSOP3_NAME      = []\r\n"
            "  SYSOP_PASSWORD   = []\r\n");
}

// The values go in as configuration lines, so this covers the way from a line to the screen. The
// six letters of "secret" must come out as six stars, and the last check searches the whole screen
// so that the word cannot slip out on another line either.
TEST(config_listing, settings_screen_hides_the_password) {
  game_settings shown;
  apply_config_line(shown, nullptr, "TEST_CONFIG", "ON");
  apply_config_line(shown, nullptr, "SYSOP2_NAME", "JANE DOE");
  apply_config_line(shown, nullptr, "SYSOP_PASSWORD", "secret");
  apply_config_line(shown, nullptr, "UPDATE_THRESHOLD", "12");
  const std::string screen = joined(config_settings_screen(shown));
  EXPECT_NE(screen.find("  TEST_CONFIG      = [ON]\r\n"), std::string::npos);
  EXPECT_NE(screen.find("  SYSOP2_NAME      = [JANE DOE]\r\n"), std::string::npos);
  EXPECT_NE(screen.find("  UPDATE_THRESHOLD = [12]\r\n"), std::string::npos);
  EXPECT_NE(screen.find("  SYSOP_PASSWORD   = [******]\r\n"), std::string::npos);
  EXPECT_EQ(screen.find("secret"), std::string::npos);
}

// ERROR_LOG is set to "ignored.err" on purpose: the screen must show the "Error.log" passed as an
// argument instead. DOC_FILE has no such argument and so follows the settings.
TEST(config_listing, files_screen_shows_the_door_names_in_use) {
  game_settings shown;
  apply_config_line(shown, nullptr, "ERROR_LOG", "ignored.err");
  apply_config_line(shown, nullptr, "DOC_FILE", "docs/manual.txt");
  EXPECT_EQ(joined(config_files_screen(shown, "Error.log", "TimeFile.DAT")),
            "File Names and Paths:\r\n"
            "  ERROR_LOG                = [Error.log]\r\n"
            "  TIME_FILE                = [TimeFile.DAT]\r\n"
            "  PLAYER_SCORES_FILE       = [VLPScore.DAT]\r\n"
            "  TEAM_SCORES_FILE         = [VLTScore.DAT]\r\n"
            "  COLOR_PLAYER_SCORES_FILE = [VLPCScor.DAT]\r\n"
            "  COLOR_TEAM_SCORES_FILE   = [VLTCScor.DAT]\r\n"
            "  XY_POSITIONS_FILE        = [VLStarXY.DAT]\r\n"
            "  DOC_FILE                 = [docs/manual.txt]\r\n"
            "  FULL_DOC_FILE            = [help\\VLDocs.ZIP]\r\n"
            "  INTRO_FILE               = [HELP\\VLINTRO.DOC]\r\n"
            "\r\n");
}

// 126 characters is the most a file name setting keeps, so this line is the longest a file name
// can give and must pass through the formatting buffer uncut.
TEST(config_listing, longest_file_name_is_shown_whole) {
  game_settings shown;
  const std::string longest(126, 'n');
  apply_config_line(shown, nullptr, "INTRO_FILE", longest.c_str());
  const std::vector<std::string> lines = config_files_screen(shown, "", "");
  // Index 10 is the INTRO_FILE line: the heading is 0, ERROR_LOG is 1, and the other names follow
  // in screen order. Adding a line above it moves this index.
  EXPECT_EQ(lines[10], "  INTRO_FILE               = [" + longest + "]\r\n");
}

}  // namespace
