// The menu engine and paged text files on a real terminal: the full-screen and expert forms,
// the keypad cursor, redrawing, and the More/Stop/Continuous prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/driver_session.h"

namespace e2e {
namespace {

// The driver's menu: five items, the longest 25 characters long.
constexpr int item_column = (76 - 25) / 2;
// With these numbers the items stand in rows 11 to 15, as (24 - 5) / 2 + 2 = 11, and start in
// column 25, as (76 - 25) / 2 = 25.
constexpr int first_item_row = (24 - 5) / 2 + 2;
constexpr std::string_view title = "T E S T   M E N U";
constexpr std::string_view top_line = "Void Lancer Door Driver";

// The key is reported as its character code: 'Q' with expert off gives "Menu returned 81, expert
// off."
std::string expected_report(int key, bool expert) {
  return "Menu returned " + std::to_string(key) + (expert ? ", expert on." : ", expert off.");
}

// Counts the clear-screen sequences in all output so far; a caller compares counts from before and
// after a key.
std::size_t screen_clears(const door_session& s) {
  std::size_t count = 0;
  for (std::size_t at = s.raw().find("\x1b[2J"); at != std::string::npos;
       at = s.raw().find("\x1b[2J", at + 1)) {
    ++count;
  }
  return count;
}

// The full-screen form waits with the cursor item's key highlighted and the cursor parked.
bool menu_waits_on(door_session& s, int item_index, char key) {
  // Angle brackets mark the cursor's item, square ones the others. For index 1 and 'C' this waits
  // for <C> in row 12, column 25, and for the cursor at column 0 of row 23.
  const std::string marked = std::string("<") + key + ">";
  return s.wait_until([&] {
    return s.console().find_in_row(first_item_row + item_index, marked) == item_column &&
           s.cursor() == position{0, 23};
  });
}

constexpr std::string_view expert_prompt = "[L,C,D,N,Q] Your choice (default = L): ";

bool expert_prompt_shown(door_session& s) {
  // Text and cursor row are checked together, as the output may arrive in pieces.
  return s.wait_until(
      [&] { return s.console().find_in_row(4, expert_prompt) == 0 && s.cursor().row == 4; });
}

TEST(MenusEndToEnd, TheFullScreenMenuIsFramedCentredAndDrawnAgainOnCtrlL) {
  game_dir dir;
  door_session s(driver_options(dir, {"menu"}));
  ASSERT_TRUE(menu_waits_on(s, 0, 'L')) << s.dump();

  EXPECT_EQ(s.console().find_in_row(0, top_line), centred_column(top_line.size()));
  EXPECT_EQ(s.cell(centred_column(top_line.size()), 0).foreground, bright_colour);
  // 21 is the title's 17 characters plus two blanks on each side; with both corners the frame is
  // 23 wide, the title.size() + 6 below.
  const std::string line_of_21 = [] {
    std::string line;
    for (int i = 0; i < 21; ++i) line += "\u2500";
    return line;
  }();
  const int frame_column = centred_column(title.size() + 6);
  EXPECT_EQ(s.console().find_in_row(7, "\u250c" + line_of_21 + "\u2510"), frame_column) << s.dump();
  EXPECT_EQ(s.console().find_in_row(8, "\u2502  " + std::string(title) + "  \u2502"), frame_column);
  EXPECT_EQ(s.console().find_in_row(9, "\u2514" + line_of_21 + "\u2518"), frame_column);
  EXPECT_EQ(s.cell(frame_column, 8).foreground, frame_colour);
  // Three columns in from the frame's edge, past the border and two blanks, is the title's first
  // letter.
  EXPECT_EQ(s.cell(frame_column + 3, 8).foreground, bright_colour);

  const char* const items[] = {"<L> Launch from the spaceport", "[C] Colonies",
                               "[D] Drydock and repairs", "[N] Galactic news",
                               "[Q] Quit to the BBS"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.console().find_in_row(first_item_row + i, items[i]), item_column) << s.dump();
  }
  // One column past the bracket is the key letter itself: highlighted on the cursor's item, plain
  // on the next.
  EXPECT_EQ(s.cell(item_column + 1, first_item_row).foreground, notice_colour);
  EXPECT_EQ(s.cell(item_column + 1, first_item_row + 1).foreground, text_colour);

  s.type("2");
  ASSERT_TRUE(menu_waits_on(s, 1, 'C')) << s.dump();
  // The mark must also leave the old item, not just appear on the new one.
  EXPECT_EQ(s.console().find_in_row(first_item_row, "[L]"), item_column);

  // Ctrl-L draws the whole menu again with the cursor back on the first item.
  const std::size_t clears = screen_clears(s);
  s.type("\x0c");
  // A rising count proves a full redraw; the mark alone could have moved back without one.
  ASSERT_TRUE(s.wait_until([&] { return screen_clears(s) > clears; })) << s.dump();
  ASSERT_TRUE(menu_waits_on(s, 0, 'L')) << s.dump();
  EXPECT_EQ(s.console().find_in_row(first_item_row + 1, "[C] Colonies"), item_column);
  EXPECT_EQ(s.console().find_in_row(9, "\u2514"), frame_column);

  // 8 on the first item goes round to the last, which Enter takes.
  s.type("8");
  ASSERT_TRUE(menu_waits_on(s, 4, 'Q')) << s.dump();
  s.type("\r");
  EXPECT_TRUE(s.wait_for_output(expected_report('Q', false))) << s.dump();
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(MenusEndToEnd, HotKeysTheKeypadAndEscapeChooseInTheFullScreenForm) {
  const struct {
    const char* keys;
    int chosen;
  } cases[] = {{"d", 'D'}, {"2\r", 'C'}, {"1 ", 'Q'}, {"7N", 'N'}, {"\x1b", 27}};
  // A choice ends the driver, so each case needs its own session. "2\r" moves down one and takes
  // C; "1 " goes to the last item and takes it with the blank; "d" comes back as 'D'.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    game_dir dir;
    door_session s(driver_options(dir, {"menu"}));
    ASSERT_TRUE(menu_waits_on(s, 0, 'L')) << s.dump();
    s.type(c.keys);
    EXPECT_TRUE(s.wait_for_output(expected_report(c.chosen, false))) << s.dump();
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST(MenusEndToEnd, TheExpertFormListsTheKeysAndEnterTakesTheFirst) {
  game_dir dir;
  door_session s(driver_options(dir, {"menu", "expert"}));
  ASSERT_TRUE(expert_prompt_shown(s)) << s.dump();
  EXPECT_EQ(s.console().find_in_row(0, top_line), centred_column(top_line.size()));
  EXPECT_EQ(s.row_text(2), title);
  EXPECT_EQ(s.cell(0, 2).foreground, bright_colour);
  EXPECT_EQ(s.cell(0, 4).foreground, text_colour);     // [
  EXPECT_EQ(s.cell(1, 4).foreground, notice_colour);   // the keys
  EXPECT_EQ(s.cell(12, 4).foreground, text_colour);    // Your choice
  EXPECT_EQ(s.cell(26, 4).foreground, notice_colour);  // default = L
  // The prompt is 39 characters long, so the cursor waits in column 39, right behind its final
  // blank.
  EXPECT_EQ(s.cursor(), (position{static_cast<int>(expert_prompt.size()), 4}));
  // Keys that are not offered do nothing.
  s.type("z\r");
  EXPECT_TRUE(s.wait_for_output(expected_report('L', true))) << s.dump();
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(MenusEndToEnd, CtrlXSwitchesBetweenTheTwoForms) {
  game_dir dir;
  door_session s(driver_options(dir, {"menu"}));
  ASSERT_TRUE(menu_waits_on(s, 0, 'L')) << s.dump();
  s.type("\x18");
  ASSERT_TRUE(expert_prompt_shown(s)) << s.dump();
  // -1 means not found: the items of the full-screen form must be gone.
  EXPECT_EQ(s.console().find_in_row(first_item_row, "Launch"), -1);
  s.type("\x18");
  ASSERT_TRUE(menu_waits_on(s, 0, 'L')) << s.dump();
  s.type("c");
  EXPECT_TRUE(s.wait_for_output(expected_report('C', false))) << s.dump();
  EXPECT_EQ(s.wait_exit(), 0);
}

constexpr std::string_view paging_prompt = "[M]ore, [S]top, or [C]ontinuous (RETURN = More)? ";

class PagedTextEndToEnd : public ::testing::Test {
 protected:
  PagedTextEndToEnd() {
    std::string text;
    for (int line = 1; line <= 60; ++line) text += file_line(line) + "\r\n";
    dir.write_file("LINES.TXT", text);
  }

  static std::string file_line(int line) {
    return std::string(line < 10 ? "Line 0" : "Line ") + std::to_string(line);
  }

  bool prompt_on(door_session& s, int row) {
    // The cursor right behind the prompt shows that it has been written to its end.
    return s.wait_until([&] {
      return s.console().find_in_row(row, paging_prompt) == 0 &&
             s.cursor() == position{static_cast<int>(paging_prompt.size()), row};
    });
  }

  // Counts in the raw output, so prompts that were since erased from the screen are included.
  static std::size_t prompts(const door_session& s) {
    std::size_t count = 0;
    for (std::size_t at = s.raw().find(paging_prompt); at != std::string::npos;
         at = s.raw().find(paging_prompt, at + 1)) {
      ++count;
    }
    return count;
  }

  // Press any key at the bottom, then the driver's report of the key.
  void end_with_key(door_session& s) {
    // A failed ASSERT leaves only this helper, not the test that called it. 28 is the length of
    // the prompt.
    ASSERT_TRUE(s.wait_until([&] {
      return s.console().find_in_row(23, "Press any key to continue...") == centred_column(28);
    })) << s.dump();
    s.type("x");
    // The typed x is reported as a capital, code 88.
    EXPECT_TRUE(s.wait_for_output("Text file ended by key " + std::to_string('X') + "."))
        << s.dump();
    EXPECT_EQ(s.wait_exit(), 0);
  }

  game_dir dir;
};

TEST_F(PagedTextEndToEnd, AFileIsShownAPageAtATimeUntilStop) {
  door_session s(driver_options(dir, {"paged", "LINES.TXT"}));
  ASSERT_TRUE(prompt_on(s, 21)) << s.dump();
  for (int row = 0; row <= 20; ++row) EXPECT_EQ(s.row_text(row), file_line(row + 1)) << s.dump();

  // More: the prompt gives way to the next 22 lines (the first page also counted the empty
  // text that began the listing), which scroll above the status line.
  s.type("\r");
  ASSERT_TRUE(prompt_on(s, 23)) << s.dump();
  for (int row = 0; row <= 22; ++row) EXPECT_EQ(s.row_text(row), file_line(row + 21)) << s.dump();
  EXPECT_EQ(s.row_text(24).rfind("DOOR DRIVER", 0), 0u) << s.dump();

  s.type("s");
  end_with_key(s);
  EXPECT_EQ(prompts(s), 2u);
  EXPECT_EQ(s.raw().find("Line 44"), std::string::npos);
}

TEST_F(PagedTextEndToEnd, ContinuousShowsTheRestWithoutAsking) {
  door_session s(driver_options(dir, {"paged", "LINES.TXT"}));
  ASSERT_TRUE(prompt_on(s, 21)) << s.dump();
  s.type("c");
  end_with_key(s);
  EXPECT_EQ(prompts(s), 1u);
  EXPECT_NE(s.raw().find("Line 60\r\n"), std::string::npos);
}

TEST_F(PagedTextEndToEnd, AMissingFileIsReportedAndWaitsForAKey) {
  door_session s(driver_options(dir, {"paged", "NOSUCH.TXT"}));
  constexpr std::string_view message = "The text file is missing.";
  // The driver keeps no error log, and its complaint on standard error names the message too,
  // ahead of the screen: only the message in its place counts.
  ASSERT_TRUE(s.wait_until([&] {
    return s.console().find_in_row(11, message) == centred_column(message.size());
  })) << s.dump();
  EXPECT_EQ(s.cell(centred_column(message.size()), 11).foreground, red);
  // The missing-file message ends with the same key prompt and report as a shown file.
  end_with_key(s);
}

}  // namespace
}  // namespace e2e
