// The sysop's TEST_CONFIG listing, as the real program shows it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// The door is started with -R and must show two screens, each left by one key, before it ends with
// status 0.
TEST(ConfigListing, ShowsBothScreensWithTheSettingsReadThenEndsWithoutGoodbye) {
  game_dir dir;
  dir.write_file("VOIDLNCR.CFG",
                 "TEST_CONFIG = on\r\n"
                 "max_players = 250\r\n"
                 "SYSOP_PASSWORD = Kestrel\r\n"
                 "PLAYER_SCORES_FILE = Scores.TXT\r\n");
  door_session s(game_options(dir, {"-R"}));
  ASSERT_TRUE(s.wait_for_text("Press any key to continue...")) << s.dump();
  const screen& shown = s.console();
  EXPECT_GE(shown.find_in_row(0, "Configuration information contained in: "), 0) << s.dump();
  EXPECT_TRUE(s.wait_for_text("  TEST_CONFIG      = [ON]")) << s.dump();
  // The file asks for 250 and the listing must show 100: it gives the limited value, not the text
  // of the file.
  EXPECT_TRUE(s.wait_for_text("  MAX_PLAYERS      = [100]")) << s.dump();
  EXPECT_TRUE(s.wait_for_text("  SYSOP_PASSWORD   = [*******]")) << s.dump();
  // The bytes sent are searched too, since a password printed and then overwritten would be gone
  // from the screen.
  EXPECT_EQ(s.raw().find("Kestrel"), std::string::npos);

  s.type("x");
  ASSERT_TRUE(s.wait_for_text("  PLAYER_SCORES_FILE       = [Scores.TXT]")) << s.dump();
  s.type("x");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.raw().find("Thanks for playing"), std::string::npos);
}

}  // namespace
}  // namespace e2e
