/*
 * Runs the menu engine against a scripted line: each test types its keys first, calls run_menu or
 * run_menu_loop, then compares the returned key and the exact bytes sent. Expected positions are
 * terminal escapes, which count rows and columns from 1, so they lie one above the engine's own
 * numbers. The keys must be typed before the call, because the menu reads them while it runs. Most
 * tests go through one five-item menu, so their positions can be compared with each other.
 */
#include "door/input/menus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "door/screen/output.h"
#include "door/testing/session_fixture.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The order matters: the hot key of an item is the character at the same index in central_keys, so
// 'C' at index 2 belongs to Colony Command. The empty text ends the list.
const char* const central[] = {"Star Lounge",      "Flight Line",      "Colony Command",
                               "Imperial Control", "Exit Void Lancer", ""};
constexpr const char* central_keys = "SFCIE";
constexpr const char* central_title = "C E N T R A L   C O M M A N D";

class menus_test : public session_fixture {
 protected:
  // Appends typed to the caller's input and then runs the menu, so keys typed on the line earlier
  // are read first.
  int central_menu(const char* typed, int redraw_item = 0) {
    line.type(typed);
    return run_menu("", central_title, central, central_keys, redraw_item, 3, 1, 15, 7);
  }
};

TEST_F(menus_test, FullScreenFormCentresTheFramedTitleAndItems) {
  EXPECT_EQ(central_menu("f"), 'F');
  const std::string& screen = line.sent();
  // Five items start on row 11; the longest has 16 characters, so column 30.
  EXPECT_THAT(screen, HasSubstr("\x1b[2J"));
  // The title has 29 characters; with two blanks on each side the frame is 33 wide, and the title
  // starts two columns to the right of it.
  EXPECT_THAT(screen, HasSubstr("\x1b[8;24H" + std::string(33, '=')));
  EXPECT_THAT(screen, HasSubstr("\x1b[9;26HC E N T R A L   C O M M A N D"));
  EXPECT_THAT(screen, HasSubstr("\x1b[10;24H" + std::string(33, '=')));
  // Row 11 and column 30 become 12;31 in the escape. The column comes from 16 characters plus 4
  // for the bracketed key and blank: (80 - 20) / 2 = 30.
  EXPECT_THAT(screen, HasSubstr("\x1b[12;31H[S] Star Lounge"));
  EXPECT_THAT(screen, HasSubstr("\x1b[16;31H[E] Exit Void Lancer"));
  // The highlight is drawn over the finished item, then the cursor is parked on the bottom row.
  EXPECT_THAT(screen, HasSubstr("\x1b[12;31H<S>\x1b[24;1H"));
}

TEST_F(menus_test, ColumnFollowsTheLongestItem) {
  const std::string longest(40, 'x');
  const char* const items[] = {"one", longest.c_str(), "three", ""};
  line.type("\r");
  EXPECT_EQ(run_menu("", "T", items, "OLT", 0, 3, 1, 15, 7), 'O');
  // 40 characters plus 4 for the key make 44, and (80 - 44) / 2 = 18, sent as column 19. Enter
  // still takes the first item, whichever is longest.
  EXPECT_THAT(line.sent(), HasSubstr("\x1b[14;19H[L] " + longest));
}

TEST_F(menus_test, GraphicsFrameTheTitleWithBoxCharacters) {
  set_graphics_mode(1);
  EXPECT_EQ(central_menu("s"), 'S');
  // The corners stand outside the 33 columns here, so the edge plus its two corners is 35 wide.
  const std::string edge(33, '\xc4');
  EXPECT_THAT(line.sent(), HasSubstr("\xda" + edge + "\xbf"));
  // Without colours every item's colour code is the one in force, so none is sent again.
  EXPECT_THAT(line.sent(), HasSubstr("\xb3  C E N T R A L   C O M M A N D  \xb3"));
  EXPECT_THAT(line.sent(), HasSubstr("\xc0" + edge + "\xd9"));
}

struct choice_case {
  const char* typed;
  int result;
};

// GoogleTest finds this by argument-dependent lookup. Going through std::string prints control
// keys such as ESC as readable escapes in a failure message.
void PrintTo(const choice_case& c, std::ostream* out) {
  *out << "typed " << ::testing::PrintToString(std::string(c.typed));
}

class menu_choice_test : public menus_test, public ::testing::WithParamInterface<choice_case> {};

TEST_P(menu_choice_test, HotKeysAndTheKeypadCursorChoose) {
  const choice_case c = GetParam();
  EXPECT_EQ(central_menu(c.typed), c.result);
  // A key left over would mean that the menu returned too early, for instance at the 8 in "187 ".
  EXPECT_TRUE(line.typed_all());
}

// On the keypad 8 is up, 2 is down, 7 the first item and 1 the last. "187 " goes to E, up to I,
// back to S, and the blank then chooses S. Keys that belong to no item, as in "xz?", are passed
// over.
INSTANTIATE_TEST_SUITE_P(
    keys, menu_choice_test,
    ::testing::Values(choice_case{"\r", 'S'}, choice_case{" ", 'S'}, choice_case{"\n", 'S'},
                      choice_case{"c", 'C'}, choice_case{"xz?I", 'I'},
                      choice_case{"8\r", 'E'},   // up from the first wraps to the last
                      choice_case{"12\r", 'S'},  // down from the last wraps to the first
                      choice_case{"22\r", 'C'}, choice_case{"187 ", 'S'},
                      choice_case{"\x18\r", 'S'},  // Ctrl-X does nothing without expert form
                      choice_case{"2\x1b", 27}));

TEST_F(menus_test, KeypadDigitsMoveTheCursorEvenWhenTheyAreHotKeys) {
  const char* const items[] = {"Eight", "Two", ""};
  line.type("8\r");
  // Taken as a hot key, 8 would return '8' at once; as a cursor key it wraps up from Eight to Two,
  // and Enter returns '2'.
  EXPECT_EQ(run_menu("", "T", items, "82", 0, 3, 1, 15, 7), '2');
}

TEST_F(menus_test, MovingTheCursorShowsTheOldItemNormalAndTheNewOneHighlighted) {
  EXPECT_EQ(central_menu("8\r"), 'E');
  // The trailing [E] is the chosen item set back to normal as the menu ends.
  EXPECT_THAT(line.sent(), HasSubstr("\x1b[12;31H[S]\x1b[16;31H<E>\x1b[24;1H\x1b[16;31H[E]"));
}

TEST_F(menus_test, TheLastItemShownNormalIsNotSentWhenTheNextScreenClears) {
  EXPECT_EQ(central_menu("8\r"), 'E');
  // That closing redraw of the item is still queued when the clear arrives, so it is dropped and
  // <E> stays the last thing sent before the clear.
  clear_screen();
  door_printf("Next");
  send_pending_output();
  EXPECT_THAT(line.sent(), EndsWith("<E>\x1b[24;1H\x1b[2J\x1b[HNext"));
}

TEST_F(menus_test, CtrlLDrawsTheWholeMenuAgainWithTheCursorOnTheFirstItem) {
  // The 2 moves to Flight Line; if Ctrl-L kept the cursor there, Enter would return 'F'.
  EXPECT_EQ(central_menu("2\x0c\r"), 'S');
  EXPECT_EQ(occurrences(line.sent(), "\x1b[2J"), 2);
}

TEST_F(menus_test, RedrawItemDrawsOnlyThatLineAndStartsTheCursorThere) {
  EXPECT_EQ(central_menu("\r"), 'S');
  line.take_sent();
  // 3 means index 2, Colony Command, on row 11 + 2 = 13, sent as 14.
  EXPECT_EQ(central_menu("\r", 3), 'C');
  // Searching backwards from position 0 can only match at the very start, so nothing may be sent
  // before the item.
  EXPECT_EQ(line.sent().rfind("\x1b[14;31H[C] Colony Command\x1b[K\x1b[14;31H<C>", 0), 0u);
  EXPECT_THAT(line.sent(), Not(HasSubstr("\x1b[2J")));
}

TEST_F(menus_test, ExpertFormListsTheKeysAndTakesTheFirstOnEnter) {
  set_expert_allowed(true);
  set_expert_mode(true);
  EXPECT_EQ(central_menu("\r"), 'S');
  EXPECT_THAT(line.sent(), HasSubstr("\r\n\r\nC E N T R A L   C O M M A N D\r\n\r\n"
                                     "[S,F,C,I,E] Your choice (default = S): S\r\n"));
  line.take_sent();
  // x is no hot key and leaves no echo; i is echoed in upper case.
  EXPECT_EQ(central_menu("xi"), 'I');
  EXPECT_THAT(line.sent(), HasSubstr("(default = S): I\r\n"));
  line.take_sent();
  EXPECT_EQ(central_menu("\x1b"), 27);
  EXPECT_THAT(line.sent(), HasSubstr("(default = S): "));
  // ESC is not echoed, so the output still ends with the prompt's colon and blank.
  EXPECT_EQ(line.sent().substr(line.sent().size() - 2), ": ");
}

TEST_F(menus_test, CtrlXSwitchesBetweenTheTwoForms) {
  set_expert_allowed(true);
  // The literal is split because a hex escape takes every hex digit after it, and f would become
  // part of \x18. The keys go full screen, expert, full screen, then F.
  EXPECT_EQ(central_menu("\x18\x18"
                         "f"),
            'F');
  EXPECT_FALSE(expert_mode());
  const std::string& screen = line.sent();
  const std::size_t expert = screen.find("Your choice");
  ASSERT_NE(expert, std::string::npos);
  EXPECT_LT(screen.find("[S] Star Lounge"), expert);
  EXPECT_NE(screen.find("[S] Star Lounge", expert), std::string::npos);

  // Typed ahead of the Enter below, so the menu is left in expert form and the setting outlives
  // the call.
  line.type("\x18");
  EXPECT_EQ(central_menu("\r"), 'S');
  EXPECT_TRUE(expert_mode());
}

TEST_F(menus_test, ExpertModeNeedsTheMenuToAllowIt) {
  set_expert_mode(true);
  EXPECT_EQ(central_menu("\r"), 'S');
  EXPECT_THAT(line.sent(), Not(HasSubstr("Your choice")));
  EXPECT_THAT(line.sent(), HasSubstr("[S] Star Lounge"));
}

TEST_F(menus_test, SysopsSeeTheirMarkAfterTheTitle) {
  char title[64];
  EXPECT_STREQ(menu_title(title, sizeof title, central_title, true),
               "C E N T R A L   C O M M A N D  (Sysop)");
  EXPECT_STREQ(menu_title(title, sizeof title, central_title, false), central_title);
  menu_title(title, sizeof title, central_title, true);
  line.type("s");
  run_menu("", title, central, central_keys, 0, 3, 1, 15, 7);
  // The frame grows with the mark: 38 characters and two blanks on each side.
  EXPECT_THAT(line.sent(), HasSubstr("\x1b[8;19H" + std::string(42, '=')));
  EXPECT_THAT(line.sent(), HasSubstr("\x1b[9;21HC E N T R A L   C O M M A N D  (Sysop)"));
}

TEST_F(menus_test, AMenuLoopAsksBeforeLeavingOnEscAndEndsWhenTheChoiceSaysSo) {
  // ESC opens the exit question, n declines it, f is acted on and the loop goes on, c is acted on
  // and ends it. The chosen string holds no ESC, since that key does not reach the second
  // callback.
  line.type("\x1bnfc");
  std::string chosen;
  run_menu_loop(
      22, [] { return run_menu("", central_title, central, central_keys, 0, 3, 1, 15, 7); },
      [&](int key) {
        chosen += static_cast<char>(key);
        return key != 'C';
      });
  EXPECT_EQ(chosen, "FC");
  EXPECT_THAT(line.sent(), HasSubstr("Do you wish to exit now"));
  EXPECT_TRUE(line.typed_all());
}

}  // namespace
