#include "door/input/prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string paging_prompt = "[M]ore, [S]top, or [C]ontinuous (RETURN = More)? ";

class prompts_test : public session_fixture {
 protected:
  // Prints lines "line 1\r\n" on; returns how many were printed before Stop.
  int print_listing(int lines) {
    paged_print("", 7, true);
    for (int i = 1; i <= lines; ++i) {
      const std::string text = "line " + std::to_string(i) + "\r\n";
      if (paged_print(text.c_str(), 7, false) == 1) return i;
    }
    return lines;
  }
};

TEST_F(prompts_test, PressAnyKeyCentresItsPromptOnRow23AndIgnoresTheFlowControlKeys) {
  // Ctrl-S and Ctrl-Q come first and must not end the wait; q does, and comes back in upper case.
  line.type("\x13\x11q");
  EXPECT_EQ(press_any_key("", ""), 'Q');
  EXPECT_EQ(line.sent(), "\x1b[24;26HPress any key to continue...");
  line.take_sent();

  line.type("xy");
  EXPECT_EQ(press_any_key("Yes or no?", "YN"), 'Y');
  EXPECT_EQ(line.sent(), "\x1b[24;35HYes or no?");
}

TEST_F(prompts_test, PagingPromptFollowsThe22ndCallAfterARestart) {
  line.type("\r");
  // After the prompt 19 lines remain, fewer than the 22 calls that would bring a second one.
  EXPECT_EQ(print_listing(40), 40);
  const std::string& shown = line.sent();
  // The restart call writes an empty text and counts as the first line.
  const std::size_t prompt = shown.find(paging_prompt);
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_EQ(shown.rfind("line 21\r\n", prompt), prompt - 9);
  EXPECT_EQ(occurrences(shown, paging_prompt), 1);
  // The prompt is erased and the listing goes on in its place.
  screen_model screen;
  screen.feed(shown.substr(0, shown.find("\r\n", shown.find("line 22"))));
  EXPECT_EQ(screen.row_text(screen.cursor_row()), "line 22");
}

TEST_F(prompts_test, StopEndsTheListingAndContinuousStopsAsking) {
  line.type("s");
  EXPECT_EQ(print_listing(40), 21);

  line.take_sent();
  line.type("c");
  EXPECT_EQ(print_listing(100), 100);
  EXPECT_EQ(occurrences(line.sent(), paging_prompt), 1);
  EXPECT_THAT(line.sent(), HasSubstr("line 100"));
}

TEST_F(prompts_test, ContinuousListingHoldsOnCtrlS) {
  line.type("c");
  // The c is used up at the first page prompt, which leaves the listing continuous for the call
  // below.
  print_listing(25);
  line.type("\x13");
  // Ctrl-Q arrives 10 seconds into the hold and ends it; the slept time shows that the listing
  // really waited.
  time.clock.at(10'000, [this] { line.type("\x11"); });
  EXPECT_EQ(paged_print("more\r\n", 7, false), 0);
  EXPECT_TRUE(line.typed_all());
  EXPECT_EQ(time.clock.slept_ms(), 10'000);
}

TEST_F(prompts_test, TextFileIsShownPageByPageAndEndsWithAKey) {
  const std::string path = ::testing::TempDir() + "prompts_listing.txt";
  {
    std::ofstream file(path, std::ios::binary);
    for (int i = 1; i <= 30; ++i) file << "file line " << i << "\r\n";
  }
  // s answers the page prompt and z the closing one, so z is the key returned.
  line.type("sz");
  EXPECT_EQ(show_text_file(path.c_str(), 3, "missing"), 'Z');
  const std::string& shown = line.sent();
  EXPECT_EQ(shown.rfind("\x1b[2J", 0), 0u);
  EXPECT_THAT(shown, HasSubstr("file line 21\r\n" + paging_prompt));
  EXPECT_THAT(shown, Not(HasSubstr("file line 22")));
  EXPECT_THAT(shown, HasSubstr("Press any key to continue..."));
  std::remove(path.c_str());
}

TEST_F(prompts_test, MissingTextFileIsReportedWithTheGivenMessage) {
  const std::string path = ::testing::TempDir() + "no such listing.txt";
  // The report waits for a key of its own, which ends the display.
  line.type("x");
  EXPECT_EQ(show_text_file(path.c_str(), 3, "The listing is not here."), 'X');
  EXPECT_THAT(line.sent(), HasSubstr("The listing is not here."));
  EXPECT_TRUE(line.typed_all());
}

TEST_F(prompts_test, ExitDeclinedClearsTheRowAndLeavesTheFlagForTheMenu) {
  line.type("xn");
  confirm_exit(22);
  // The x leaves no trace, the accepted N is echoed with a line end, and the row is then cleared a
  // second time.
  EXPECT_EQ(line.sent(), "\x1b[23;1H\x1b[KDo you wish to exit now (Y/N)? N\r\n\x1b[23;1H\x1b[K");
  EXPECT_TRUE(exit_prompt_shown());
}

TEST_F(prompts_test, ExitConfirmedEndsTheDoor) {
  line.type("y");
  // door_exit ends the process, so the call runs in a child process whose exit code is checked.
  EXPECT_EXIT(confirm_exit(22), ::testing::ExitedWithCode(0), "");
}

TEST_F(prompts_test, GraphicsChoiceGivesTheModeNumber) {
  line.type("x3");
  EXPECT_EQ(choose_graphics(), 2);
  EXPECT_EQ(line.sent(),
            "\r\n\r\n   Graphics options\r\n======================\r\n[1] No graphics\r\n"
            "[2] IBM graphics\r\n[3] IBM Color graphics\r\n \r\nDesired graphics: 3\r\n");
  line.type("1");
  EXPECT_EQ(choose_graphics(), 0);
}

}  // namespace
