/*
 * Drives the door's output calls on a fake line and checks the bytes the caller would get, along
 * with the cursor position kept for them. The door's state is one for the whole process, so the
 * fixture sets line, graphics mode and stream anew before each test and takes the line away
 * afterwards. Some tests pin exact bytes, others print the same thing in two ways and compare the
 * results. An erase or a placement may be held back, so send_pending_output() comes first where
 * the last thing printed could still be waiting.
 */
#include "door/screen/output.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "door/door_state.h"
#include "door/testing/fake_clock.h"
#include "door/testing/fake_connection.h"

namespace {

// A caller online on a fake line; restores local mode afterwards.
class output_test : public ::testing::Test {
 protected:
  void SetUp() override {
    door_state& door = door_state_of_process();
    door.online = 1;
    door.line = &line;
    door.line_feed_nulls = 0;
    set_graphics_mode(0);
    reset_caller_stream();
  }
  void TearDown() override {
    // line dies with the fixture, so the process must not keep pointing at it.
    door_state& door = door_state_of_process();
    door.online = 0;
    door.line = nullptr;
    door.line_feed_nulls = 0;
  }
  fake_connection line;

  struct caller_view {
    std::string bytes;
    int column = -1;
    int row = -1;
    bool operator==(const caller_view&) const = default;
  };

  // What the caller's line gets from print on a fresh stream, and where the cursor is left.
  caller_view printed_by(const std::function<void()>& print) {
    // Lives only in this function; the door's pointer goes back to the fixture's line before this
    // one is destroyed.
    fake_connection fresh;
    door_state_of_process().line = &fresh;
    reset_caller_stream();
    // Gives both sides of a comparison the same start: the cursor is home, and saved there, so
    // that a \x1b[u in the printed text has a known place to return to.
    door_printf("\x1b[1;1H\x1b[s");
    print();
    send_pending_output();
    caller_view view;
    view.bytes = fresh.sent();
    get_cursor_pos(&view.column, &view.row);
    door_state_of_process().line = &line;
    return view;
  }

  // The pieces printed one output call each.
  caller_view print_in_calls(const std::vector<std::string>& calls) {
    return printed_by([&calls] {
      // The text goes through %s because a piece such as 12% would be misread as a format.
      for (const std::string& call : calls) door_printf("%s", call.c_str());
    });
  }
};

TEST_F(output_test, BackspaceReachesTheCallerAsBackspaceSpaceBackspace) {
  door_putc(8);
  EXPECT_EQ(line.sent(), std::string("\x08 \x08"));
  line.take_sent();
  erase_chars(2);
  EXPECT_EQ(line.sent(), std::string("\x08 \x08\x08 \x08"));
  line.take_sent();
  // The line start makes the column known, so the erase is held in case text is written over it;
  // send_pending_output() lets it go as it came.
  door_printf("\r\nName: X");
  erase_chars(1);
  send_pending_output();
  EXPECT_EQ(line.sent(), "\r\nName: X\x08 \x08") << "a typed character erased, then a key wait";
}

TEST_F(output_test, AClearTakesBackTheDrawingSinceTheLastWaitOrBell) {
  door_printf("Sent");
  // The flush fixes Sent, and the bell below fixes kept; only the line break and gone are still
  // open when the clear and its placement arrive, though the call that printed them has returned.
  send_pending_output();
  door_printf("\x1b[3;1Hkept");
  door_putc(7);
  door_printf("\r\ngone");
  clear_screen();
  door_printf("Next");
  EXPECT_EQ(line.sent(), "Sent\x1b[3;1Hkept\a\x1b[2J\x1b[HNext");
}

TEST_F(output_test, AClearTakesBackDrawingBegunInTheSameCall) {
  door_printf("kept\a\r\ngone\x1b[2J\x1b[HNext");
  send_pending_output();
  EXPECT_EQ(line.sent(), "kept\a\x1b[2J\x1b[HNext");
}

// Text is handled a call's bytes at a time; it must come out as it does a byte at a time.
TEST_F(output_test, ACallsBytesGoOutAsTheyDoOneByOne) {
  const auto expect_same = [this](const std::vector<std::string>& calls) {
    std::string stream;
    for (const std::string& call : calls) stream += call;
    std::vector<std::string> bytes;
    for (const char c : stream) bytes.emplace_back(1, c);
    SCOPED_TRACE(stream);
    EXPECT_EQ(print_in_calls(calls), print_in_calls(bytes));
  };
  // A line filled to its last column, then a character erased and written over.
  expect_same({"\r" + std::string(80, '=') + "\b \bx"});
  // From column 75, abcdef fills the line to column 80 before the erase, while abcde leaves the
  // cursor standing in column 80.
  expect_same({"\x1b[1;75Habcdef\b \bx", "\x1b[1;75Habcde\b \bx"});
  const std::vector<std::string> pieces = {"\x1b[2J",
                                           "\x1b[1;1H",
                                           "\x1b[3;70H",
                                           "\x1b[0;33m",
                                           "\x1b[0;1;33m",
                                           "\x1b[0m",
                                           "\x1b[K",
                                           "\x1b[s",
                                           "\x1b[u",
                                           "\x1b[?25l",
                                           "\r",
                                           "\n",
                                           "\r\n",
                                           "\b",
                                           "\b \b",
                                           "\a",
                                           " ",
                                           "ab",
                                           "12%",
                                           "\xc4\xcd\xb3\xdb",
                                           std::string(45, '-')};
  std::minstd_rand random(11);
  for (int run = 0; run < 200; ++run) {
    std::vector<std::string> calls(1);
    for (int i = 0; i < 60; ++i) {
      calls.back() += pieces[random() % pieces.size()];
      // One piece in four on average ends its call, so the calls differ in length.
      if (random() % 4 == 0) calls.emplace_back();
    }
    expect_same(calls);
  }
}

TEST_F(output_test, PlacedTextSendsWhatMovesPrintsAndClearsSendOneByOne) {
  enum class kind { move, text, clear };
  struct step {
    kind what;
    std::string_view text;
    int column = 0;
    int row = 0;
  };
  // Steps hold views, so this string must outlive cases. From column 0, 80 of its characters fill
  // the line and 5 wrap.
  const std::string wide(85, 'x');
  // Columns count from 0: starting at 78, ab fills the last two columns, 78 and 79, so the erase
  // meets a full line.
  const std::vector<std::vector<step>> cases = {
      // A window's lines, the last one empty.
      {{kind::move, "", 45, 15},
       {kind::text, "\x1b[0;1;31m"},
       {kind::text, "Torpedo hit from ship 12!"},
       {kind::clear, ""},
       {kind::move, "", 45, 16},
       {kind::text, "\x1b[0;1;31m"},
       {kind::clear, ""}},
      {{kind::move, "", 0, 0},
       {kind::text, "\x1b[0;5;33m"},
       {kind::text, "LOW"},
       {kind::text, "\x1b[0;33m"}},
      // Already where the move goes, and text that wraps at the line's end.
      {{kind::move, "", 0, 0}, {kind::text, wide}},
      {{kind::move, "", 78, 3}, {kind::text, "ab\b \bc"}, {kind::clear, ""}},
      // A clear inside the call takes back the drawing before it.
      {{kind::move, "", 10, 2},
       {kind::text, "gone"},
       {kind::text, "\x1b[2J\x1b[H"},
       {kind::text, "kept"}},
  };
  for (const std::vector<step>& steps : cases) {
    // The second step names the case, so each list needs at least two.
    SCOPED_TRACE(steps[1].text);
    const caller_view one_by_one = printed_by([&steps] {
      for (const step& s : steps) {
        switch (s.what) {
          case kind::move:
            move_cursor(s.column, s.row);
            break;
          case kind::text:
            // A view need not end in a zero byte, so its length is passed, as the int that the
            // precision takes.
            door_printf("%.*s", static_cast<int>(s.text.size()), s.text.data());
            break;
          case kind::clear:
            clear_to_eol();
            break;
        }
      }
    });
    const caller_view at_once = printed_by([&steps] {
      placed_text text;
      for (const step& s : steps) {
        switch (s.what) {
          case kind::move:
            text.at(s.column, s.row);
            break;
          case kind::text:
            text.add(s.text);
            break;
          case kind::clear:
            text.clear_rest();
            break;
        }
      }
      text.print();
    });
    EXPECT_EQ(at_once, one_by_one);
  }
}

// At 50 on the fake clock nothing is flushed yet; at 150 the next output call flushes all that was
// sent, with no send_pending_output(). The limit lies somewhere between the two.
TEST_F(output_test, OutputLongInTheMakingLeavesWithoutAWait) {
  scoped_fake_clock time;
  door_printf("  Creating stars:   0%%");
  time.clock.advance(50);
  door_printf(".");
  EXPECT_EQ(line.flushed(), 0u);
  time.clock.advance(100);
  door_printf(".");
  EXPECT_EQ(line.flushed(), line.sent().size()) << "a progress line moves while the work goes on";
}

TEST_F(output_test, WithoutGraphicsColouredTextHasNoEscapes) {
  door_printf("%sBright%s and %snormal", colour_code(14), blink_code(9), colour_code(7));
  draw_rule(true);
  EXPECT_EQ(line.sent().find('\x1b'), std::string::npos);
  EXPECT_EQ(line.sent(), "Bright and normal" + std::string(80, '='));
}

// Colours number blue as 1 and red as 4, the reverse of ANSI, and 8 more means bold. So 14 is 8 +
// 6, bold yellow, which ANSI writes as 1;33, and 12 is 8 + 4, bold red, 1;31.
TEST_F(output_test, ColourTablesFollowTheGraphicsMode) {
  set_graphics_mode(2);
  EXPECT_STREQ(colour_code(0), "\x1b[0;30m");
  EXPECT_STREQ(colour_code(14), "\x1b[0;1;33m");
  EXPECT_STREQ(blink_code(1), "\x1b[0;5;34m");
  EXPECT_STREQ(blink_code(12), "\x1b[0;1;5;31m");
  EXPECT_STREQ(background_code(6), "\x1b[43m");
  // Mode 1 keeps bold and blink but no colour: 3 becomes a plain reset, 11 (8 + 3) becomes bold,
  // and a background becomes nothing.
  set_graphics_mode(1);
  EXPECT_STREQ(colour_code(3), "\x1b[0m");
  EXPECT_STREQ(colour_code(11), "\x1b[0;1m");
  EXPECT_STREQ(blink_code(13), "\x1b[0;1;5m");
  EXPECT_STREQ(background_code(2), "");
  draw_rule(false);
  EXPECT_EQ(line.sent(), std::string(80, '\xc4'));
}

TEST_F(output_test, CentredTextStartsWhereItsVisibleLengthSays) {
  struct centred_case {
    int visible;
    int row;
    std::string expected_move;
  };
  // The expected columns follow (79 - visible) / 2 counted from 0: 77 gives 1, sent as 2, and 80
  // gives -1 / 2, which C++ rounds to 0, sent as 1. Row 30 lies past the last row and is held to
  // 23, sent as 24.
  const centred_case cases[] = {
      {80, 5, "\x1b[6;1H"}, {79, 5, "\x1b[6;1H"},   {78, 5, "\x1b[6;1H"},
      {77, 5, "\x1b[6;2H"}, {5, 30, "\x1b[24;38H"}, {0, 0, "\x1b[1;40H"},
  };
  for (const centred_case& c : cases) {
    line.take_sent();
    const std::string text(static_cast<std::size_t>(c.visible), 'x');
    print_centered(text.c_str(), c.row);
    send_pending_output();
    EXPECT_EQ(line.sent(), c.expected_move + text) << c.visible << " on row " << c.row;
  }
}

// Counting the 9 bytes of the colour sequence would make 14 characters and start the text at
// column 33 instead of 38.
TEST_F(output_test, ColourSequencesDoNotMoveACentredText) {
  set_graphics_mode(2);
  const std::string text = std::string(colour_code(14)) + "Stars";
  EXPECT_EQ(visible_length(text.c_str()), 5);
  print_centered(text.c_str(), 3);
  EXPECT_EQ(line.sent(), "\x1b[4;38H" + text);
}

TEST_F(output_test, LineFeedsAreFollowedByTheConfiguredNuls) {
  door_state_of_process().line_feed_nulls = 2;
  door_printf("a\r\nb");
  // The length 6 is given because a string built from the literal alone would end at the first
  // zero byte.
  EXPECT_EQ(line.sent(), std::string("a\r\n\0\0b", 6));
}

TEST_F(output_test, LongFormattedOutputIsCutAt513Characters) {
  const std::string long_text(2000, 'z');
  door_printf("%s", long_text.c_str());
  EXPECT_EQ(line.sent(), std::string(513, 'z'));
}

TEST_F(output_test, CursorPositionFollowsWhatWasSent) {
  int column = -1;
  int row = -1;
  move_cursor(10, 5);
  door_printf("abc");
  get_cursor_pos(&column, &row);
  EXPECT_EQ(column, 13);
  EXPECT_EQ(row, 5);
  door_printf("\r\n\x08");
  get_cursor_pos(&column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 6);
  // 30 line feeds from row 6 would reach 36; the row stops at 23, the last one.
  for (int i = 0; i < 30; ++i) door_printf("\r\n");
  get_cursor_pos(&column, &row);
  EXPECT_EQ(row, 23);
  clear_screen();
  get_cursor_pos(&column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
}

TEST_F(output_test, PrintLinesWritesPlainOrCentredLines) {
  // The empty last string adds no line of its own. The number passed is the 2 line breaks ahead of
  // the plain lines, but the first row, counted from 0, for the centred ones, so 4 is sent as row
  // 5.
  const char* const lines[] = {"one", "three", ""};
  print_lines(false, false, lines, 2);
  EXPECT_EQ(line.take_sent(), "\r\n\r\none\r\nthree\r\n");
  print_lines(false, true, lines, 4);
  EXPECT_EQ(line.take_sent(), "\x1b[5;39Hone\x1b[6;38Hthree");
}

TEST_F(output_test, NothingReachesALostCaller) {
  line.drop_carrier();
  door_printf("gone");
  EXPECT_EQ(line.sent(), "");
}

}  // namespace
