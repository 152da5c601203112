// Keys of the local console reaching the real program: line editing and the key prompt.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

constexpr std::string_view login_prompt = "Please enter login: ";

int row_holding(const door_session& s, std::string_view text) {
  for (int row = 0; row < 25; ++row) {
    if (s.row_text(row).find(text) != std::string::npos) return row;
  }
  return -1;
}

TEST(KeysEndToEnd, LoginLineIsEditedAndCapitalisedWhileFunctionKeysTypeNothing) {
  game_dir dir;
  door_session s(game_options(dir));
  ASSERT_TRUE(s.wait_for_text(login_prompt)) << s.dump();
  s.type("jOHN  smIx");
  s.key(key_code::backspace);
  s.type("tH");
  s.key(key_code::f10);
  s.key(key_code::left);
  s.type("s");
  ASSERT_TRUE(s.wait_for_text("John  Smiths")) << s.dump();
  const int row = row_holding(s, login_prompt);
  ASSERT_GE(row, 0);
  EXPECT_EQ(s.row_text(row).substr(s.row_text(row).find(login_prompt)),
            "Please enter login: John  Smiths");
}

TEST(KeysEndToEnd, AnyKeyPromptSkipsFlowControlKeysAndTakesTheNext) {
  game_dir dir;
  // The configuration listing waits with the prompt after each of its two screens.
  dir.write_file("VOIDLNCR.CFG", "TEST_CONFIG = ON\r\n");
  door_session s(game_options(dir));
  ASSERT_TRUE(s.wait_for_text(login_prompt)) << s.dump();
  s.type("Tester\r");
  ASSERT_TRUE(s.wait_for_text("On/Off Switches:")) << s.dump();
  ASSERT_TRUE(s.wait_for_text("Press any key to continue...")) << s.dump();
  EXPECT_EQ(s.row_text(23).find("Press any key to continue..."), 25u);
  s.type("\x13\x11");
  // Ctrl-S and Ctrl-Q do not end the prompt: the second screen does not come.
  EXPECT_FALSE(s.wait_for_text("File Names and Paths:", 500ms));
  s.type("q");
  ASSERT_TRUE(s.wait_for_text("File Names and Paths:")) << s.dump();
  s.type("q");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace e2e
