// The message reader on a real terminal: what a player sees while paging through messages,
// deleting, jumping to a number and replying.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/driver_session.h"

namespace e2e {
namespace {

constexpr std::string_view command_bar =
    "[=] [-]  [N] Next  [P] Previous  [R] Reply  [D] Delete  [S] Start at #  [Q] Quit";

class ReaderEndToEnd : public ::testing::Test {
 protected:
  // count messages of lines lines to the player; the last hidden go to a captain the player
  // may not see.
  void seed(int count, int lines, int hidden = 0) {
    ASSERT_EQ(run_driver(dir, {"seed", std::to_string(count), std::to_string(lines),
                               std::to_string(hidden)}),
              0);
  }

  static std::string current_field(door_session& s) { return field(s.console(), 59, 23, 8); }
  static std::string page_field(door_session& s) { return field(s.console(), 76, 23, 3); }

  // The page number is the last thing the reader draws for a page: the cursor comes back to
  // stand after it only once the new page is complete.
  bool shows(door_session& s, const std::string& current, const std::string& page,
             const std::string& first_line) const {
    return s.wait_until([&] {
      return current_field(s) == current && page_field(s) == page && s.row_text(5) == first_line &&
             s.cursor() == position{79, 23};
    });
  }

  // The reader's first screen over a seeded base: message 0 from its first page.
  bool first_message_shown(door_session& s) const {
    return shows(s, "00000000", "  1", line_text(0, 1));
  }

  static std::string line_text(int message, int line) {
    char text[40];
    std::snprintf(text, sizeof text, "Message %d line %02d", message, line);
    return text;
  }

  // Rows 5 on hold lines first to last of the message, in the text colour.
  static void expect_lines(const door_session& s, int message, int first, int last) {
    for (int line = first; line <= last; ++line) {
      const int row = 5 + line - first;
      EXPECT_EQ(s.row_text(row), line_text(message, line)) << s.dump();
      EXPECT_EQ(s.cell(0, row).foreground, text_colour);
    }
  }

  void quit_expecting(door_session& s, int number) const {
    s.type("q");
    const std::string report = "Reader returned " + std::to_string(number) + ".";
    EXPECT_TRUE(s.wait_for_output(report)) << s.dump();
    EXPECT_EQ(s.wait_exit(), 0);
  }

  game_dir dir;
};

TEST_F(ReaderEndToEnd, AFortyLineMessagePagesWithMoreAndEndsOnItsThirdPage) {
  seed(1, 40);
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(first_message_shown(s)) << s.dump();

  constexpr std::string_view title = "M E S S A G E   V I E W E R";
  EXPECT_EQ(s.console().find_in_row(0, title), centred_column(title.size()));
  EXPECT_EQ(s.cell(centred_column(title.size()), 0).foreground, bright_colour);
  std::string double_rule;
  for (int i = 0; i < 72; ++i) double_rule += "\u2550";
  EXPECT_EQ(s.row_text(1).rfind(double_rule, 0), 0u) << s.dump();
  EXPECT_EQ(s.cell(0, 1).foreground, frame_colour);
  EXPECT_EQ(s.row_text(2).substr(0, 15), "To  : Rhea Tarn");
  EXPECT_EQ(s.row_text(3).substr(0, 15), "From: Ivo Marsh");
  EXPECT_EQ(s.cell(6, 2).foreground, notice_colour);
  EXPECT_EQ(field(s.console(), 57, 2, 5), "Sent:");
  EXPECT_EQ(field(s.console(), 57, 3, 5), "Read:");
  // The first player to see a message marks it read.
  EXPECT_NE(field(s.console(), 63, 3, 17), std::string(17, ' '));
  EXPECT_EQ(s.row_text(21), command_bar);
  EXPECT_EQ(s.cell(0, 21).foreground, frame_colour);
  EXPECT_EQ(s.row_text(23).substr(0, 41), "Messages range from 00000000 to 00000000.");
  EXPECT_EQ(s.cell(20, 23).foreground, bright_colour);
  EXPECT_EQ(field(s.console(), 50, 23, 17), "Current: 00000000");
  EXPECT_EQ(field(s.console(), 70, 23, 9), "Page:   1");

  expect_lines(s, 0, 1, 15);
  EXPECT_EQ(s.console().find_in_row(20, "[More]"), 72) << s.dump();
  EXPECT_TRUE(s.cell(73, 20).blink);
  EXPECT_EQ(s.cell(73, 20).foreground, bright_colour);

  s.type("=");
  ASSERT_TRUE(shows(s, "00000000", "  2", line_text(0, 16))) << s.dump();
  expect_lines(s, 0, 16, 30);
  EXPECT_EQ(s.console().find_in_row(20, "[More]"), 72) << s.dump();

  s.type("=");
  ASSERT_TRUE(shows(s, "00000000", "  3", line_text(0, 31))) << s.dump();
  expect_lines(s, 0, 31, 40);
  EXPECT_EQ(s.row_text(15), "END OF MESSAGE");
  EXPECT_EQ(s.cell(0, 15).foreground, red);
  for (int row = 16; row <= 19; ++row) EXPECT_EQ(s.row_text(row), "") << s.dump();
  EXPECT_EQ(s.console().find_in_row(20, "[    ]"), 72) << s.dump();

  // No page after the last; back one page works.
  ASSERT_TRUE(rings(s, "=")) << s.dump();
  s.type("-");
  ASSERT_TRUE(shows(s, "00000000", "  2", line_text(0, 16))) << s.dump();
  expect_lines(s, 0, 16, 30);
  quit_expecting(s, 0);

  // The read mark reached the index file: entry 0's read time (offset 12 of the entry).
  const std::string index = file_bytes(dir / "MSGS.idx");
  ASSERT_GE(index.size(), 4u + 24u);
  EXPECT_NE(index.substr(4 + 12, 4), std::string(4, '\0'));
}

TEST_F(ReaderEndToEnd, DeletingTheLastVisibleMessageLeavesNoMoreMessages) {
  seed(3, 2, 1);
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(first_message_shown(s)) << s.dump();
  // The hidden message counts in the range but is never shown.
  EXPECT_EQ(s.row_text(23).substr(0, 41), "Messages range from 00000000 to 00000002.");

  s.type("n");
  ASSERT_TRUE(shows(s, "00000001", "  1", line_text(1, 1))) << s.dump();
  EXPECT_EQ(s.row_text(7), "END OF MESSAGE");

  s.type("d");
  constexpr std::string_view prompt = "Delete this message (Y/N)? ";
  ASSERT_TRUE(s.wait_until([&] { return s.console().find_in_row(21, prompt) >= 0; })) << s.dump();
  EXPECT_EQ(s.console().find_in_row(21, prompt), centred_column(prompt.size()));
  s.type("y");
  ASSERT_TRUE(s.wait_until([&] {
    return s.row_text(21) == command_bar &&
           s.row_text(10).find("No more messages.") ==
               static_cast<std::size_t>(centred_column(17)) &&
           s.row_text(23).size() == 75;
  })) << s.dump();
  EXPECT_EQ(s.cell(centred_column(17), 10).foreground, notice_colour);
  EXPECT_EQ(field(s.console(), 50, 23, 17), "Current:         ");
  EXPECT_EQ(s.row_text(2), std::string("To  :") + std::string(52, ' ') + "Sent:");
  EXPECT_EQ(s.row_text(3), std::string("From:") + std::string(52, ' ') + "Read:");
  EXPECT_EQ(s.row_text(23).substr(0, 41), "Messages range from 00000000 to 00000002.");
  EXPECT_FALSE(std::filesystem::exists(dir / "MSGS.1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "MSGS.0"));
  EXPECT_TRUE(std::filesystem::exists(dir / "MSGS.2"));

  // At the end Next rings; Previous goes back to the one message left.
  ASSERT_TRUE(rings(s, "n")) << s.dump();
  s.type("p");
  ASSERT_TRUE(first_message_shown(s)) << s.dump();
  quit_expecting(s, 0);
}

TEST_F(ReaderEndToEnd, NextPreviousAndStartAtMoveAmongTheMessages) {
  seed(4, 1);
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(first_message_shown(s)) << s.dump();

  ASSERT_TRUE(rings(s, "p")) << s.dump();

  s.type("s");
  constexpr std::string_view question = "Start at which message (0 to 3, default = 0)?";
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(21) == question; })) << s.dump();
  EXPECT_EQ(s.cell(0, 21).foreground, frame_colour);
  EXPECT_EQ(s.cell(24, 21).foreground, bright_colour);
  EXPECT_EQ(s.cursor(), (position{static_cast<int>(question.size()) + 1, 21}));
  // A number outside the range rings and asks again.
  const std::size_t before = bells(s);
  s.type("9\r");
  ASSERT_TRUE(s.wait_until([&] { return bells(s) > before && s.row_text(21) == question; }))
      << s.dump();
  s.type("2\r");
  ASSERT_TRUE(shows(s, "00000002", "  1", line_text(2, 1))) << s.dump();
  EXPECT_EQ(s.row_text(21), command_bar);

  s.type("p");
  ASSERT_TRUE(shows(s, "00000001", "  1", line_text(1, 1))) << s.dump();
  s.type("\r");
  ASSERT_TRUE(shows(s, "00000002", "  1", line_text(2, 1))) << s.dump();
  s.type("N");
  ASSERT_TRUE(shows(s, "00000003", "  1", line_text(3, 1))) << s.dump();
  quit_expecting(s, 3);
}

// Another node fills the base while the reader waits: the next message in the reader's index
// is gone and a new message's text lies in its slot. The reader never shows that text under
// the old header; it moves on to the next message still there.
TEST_F(ReaderEndToEnd, AMessagePushedOutWhileTheReaderWaitsIsNotShownWithANewText) {
  seed(19, 1);
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(first_message_shown(s)) << s.dump();
  ASSERT_EQ(run_driver(dir, {"seed", "3", "1", "0", "100"}), 0);
  s.type("N");
  ASSERT_TRUE(shows(s, "00000003", "  1", line_text(3, 1))) << s.dump();
  EXPECT_EQ(s.raw().find("Message 10"), std::string::npos) << "a new text went out";
  quit_expecting(s, 3);
}

TEST_F(ReaderEndToEnd, EscapeAsksBeforeLeavingTheDoor) {
  seed(1, 1);
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(first_message_shown(s)) << s.dump();
  constexpr std::string_view question = "Do you wish to exit now (Y/N)?";
  s.key(key_code::escape);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(21) == question; })) << s.dump();
  EXPECT_EQ(s.cell(0, 21).foreground, red);
  EXPECT_EQ(s.cell(25, 21).foreground, text_colour);
  s.type("n");
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(21) == command_bar; })) << s.dump();

  s.key(key_code::escape);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(21) == question; })) << s.dump();
  s.type("y");
  EXPECT_EQ(s.wait_exit(), 0);
  // The door ended from inside the reader, which never returned.
  EXPECT_EQ(s.raw().find("Reader returned"), std::string::npos);
}

TEST_F(ReaderEndToEnd, AReplyGoesToTheSenderAndTheReaderComesBackToTheMessage) {
  seed(1, 1);
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(first_message_shown(s)) << s.dump();
  s.type("r");
  ASSERT_TRUE(s.wait_until([&] {
    return s.row_text(0) == "To  : Ivo Marsh" && s.row_text(1) == "From: Rhea Tarn" &&
           s.cursor() == position{0, 3};
  })) << s.dump();
  s.type("Thanks for the fuel.\x1a");
  ASSERT_TRUE(s.wait_for_output("Your message is being saved.")) << s.dump();
  ASSERT_TRUE(first_message_shown(s)) << s.dump();
  EXPECT_EQ(s.row_text(23).substr(0, 41), "Messages range from 00000000 to 00000001.");

  s.type("n");
  ASSERT_TRUE(shows(s, "00000001", "  1", "Thanks for the fuel.")) << s.dump();
  EXPECT_EQ(s.row_text(2).substr(0, 15), "To  : Ivo Marsh");
  EXPECT_EQ(s.row_text(3).substr(0, 15), "From: Rhea Tarn");
  quit_expecting(s, 1);
}

TEST_F(ReaderEndToEnd, AnEmptyBaseShowsBlankRangesAndRingsForEveryCommand) {
  door_session s(driver_options(dir, {"read"}));
  ASSERT_TRUE(s.wait_until([&] {
    return s.console().find_in_row(10, "No more messages.") == centred_column(17) &&
           s.row_text(23).size() == 75;
  })) << s.dump();
  EXPECT_EQ(s.row_text(23),
            "Messages range from          to         .         Current:            Page:");
  for (const char* key : {"s", "d", "r", "n", "p", "=", "-"}) {
    ASSERT_TRUE(rings(s, key)) << "key " << key << "\n" << s.dump();
  }
  quit_expecting(s, 0);
}

}  // namespace
}  // namespace e2e
