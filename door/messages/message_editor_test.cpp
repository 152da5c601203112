/*
 * Drives the editor and the writing of messages with scripted keys, and checks what they leave in
 * the text, on a modelled screen and in the stored files. The editor tests pass a blank-padded
 * buffer through edit(), which types the keys, runs the editor with the bulletin layout and feeds
 * what was sent into the screen model. The last two tests write whole messages and check the
 * message base afterwards. An editor script has to end with Ctrl-Z or Ctrl-A, the keys on which
 * edit_text returns.
 */
#include "door/messages/message_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "door/testing/message_base_fixture.h"
#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"

namespace {

class editor_test : public session_fixture {
 protected:
  // A text of the given lines, each padded with blanks.
  static std::string text_of(std::size_t lines, const std::vector<std::string>& content) {
    // Each replacement below is as long as what it covers, so the size stays lines * 80. A content
    // line may not exceed 80 characters.
    std::string text(lines * 80, ' ');
    for (std::size_t i = 0; i < content.size(); ++i)
      text.replace(i * 80, content[i].size(), content[i]);
    return text;
  }
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size(); start += 80) {
      std::string line = text.substr(start, 80);
      // For a blank line find_last_not_of gives npos, and npos + 1 is 0, so the line becomes
      // empty.
      lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  bool edit(std::string& text, const std::string& keys) {
    line.type(keys);
    const bool saved = edit_text(text.data(), text.size(), bulletin_layout("Title", 3, 7));
    EXPECT_TRUE(line.typed_all());
    // Feeds all output still held in line, so a test that edits twice has to reset the screen and
    // take the sent output in between.
    screen.feed(line.sent());
    return saved;
  }
  screen_model screen;
};

struct edit_case {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::size_t lines;
  std::vector<std::string> before;
  std::string keys;
  std::vector<std::string> after;
  int bells = 0;
  bool saved = true;
};

void PrintTo(const edit_case& c, std::ostream* out) { *out << c.name; }

class editing : public editor_test, public ::testing::WithParamInterface<edit_case> {};

TEST_P(editing, KeysChangeTheTextAsTheyShould) {
  const edit_case& c = GetParam();
  std::string text = text_of(c.lines, c.before);
  EXPECT_EQ(edit(text, c.keys), c.saved);
  EXPECT_EQ(lines_of(text), c.after);
  EXPECT_EQ(screen.bells(), c.bells);
}

// With a blank between them these two fill a line exactly, 70 + 1 + 9 = 80, so the last b triggers
// the wrap and a c typed after it belongs to the next line.
const std::string a70(70, 'a');
const std::string b9(9, 'b');

// In a literal a hex escape swallows every hex digit after it, so the key typed after one is never
// 0-9 or a-f here. In the tab case the first tab runs from column 2 to 4 over the old y and z, the
// second from 5 to 8 and the third from 8 to 12, where x lands. In the left and right case Ctrl-F
// goes from column 0 to 79 and Ctrl-G back to 0 for the k; two more steps right put the m in
// column 3.
INSTANTIATE_TEST_SUITE_P(
    keys, editing,
    ::testing::Values(
        edit_case{"TypingOverwrites", 3, {"hello"}, "J\x1a", {"Jello"}},
        edit_case{"CtrlAGivesUp", 3, {}, "x\x01", {"x"}, 0, false},
        edit_case{
            "WrapCarriesTheWordInTheMiddle", 3, {}, a70 + " " + b9 + "c\x1a", {a70, b9 + "c"}},
        edit_case{"WrapWithoutABlankGoesOnAtColumnZero",
                  3,
                  {},
                  std::string(80, 'x') + "y\x1a",
                  {std::string(80, 'x'), "y"}},
        edit_case{
            "AWordThatWouldNotFitStays", 1, {}, a70 + " " + b9 + "c\x1a", {a70 + " " + b9}, 1},
        edit_case{"CtrlOOnAFullBufferLosesTheLastLine",
                  3,
                  {"one", "two", "three"},
                  "\x0f\x1a",
                  {"", "one", "two"}},
        edit_case{"CtrlOPastTheTextRings", 3, {"one"}, "\x16\x16\x16\x0f\x1a", {"one"}, 1},
        edit_case{
            "CtrlKPullsTheRestUp", 3, {"one", "two", "three"}, "\x16\x0b\x1a", {"one", "three"}},
        edit_case{"BackspaceInColumnZeroBlanksColumn79",
                  3,
                  {std::string(79, ' ') + "z", "q"},
                  "\x08\x1a",
                  {"", "q"}},
        edit_case{"BackspaceBlanksTheCharacterBefore", 3, {"abc"}, "\x07\x07\x07\x08\x1a", {"ab"}},
        edit_case{"CursorLeftAndRightWrapOnTheRow", 3, {}, "\x06\x07k\x07\x07m\x1a", {"k  m"}},
        edit_case{"TabTypesBlanksToTheNextStop", 3, {"wxyz"}, "ab\tc\t\tx\x1a", {"ab  c       x"}},
        edit_case{"ReturnStartsTheNextLine", 3, {}, "ab\rcd\x1a", {"ab", "cd"}},
        edit_case{"CtrlTOnTheTopRowStays", 3, {}, "\x14k\x1a", {"k"}},
        edit_case{"CtrlUGoesHome", 3, {}, "ab\rcd\x15X\x1a", {"Xb", "cd"}},
        edit_case{"CtrlNGoesToTheEnd", 3, {"ab", "cd"}, "\x0eX\x1a", {"ab", "cdX"}},
        edit_case{"CtrlNOnAnEmptyTextGoesHome", 3, {}, "\x16\x0eX\x1a", {"X"}},
        edit_case{"TypingPastTheEndRings", 1, {}, "\x16z\x1a", {}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(editor_test, WrappingErasesTheWordAndShowsItOnTheNextRow) {
  std::string text = text_of(3, {});
  // The word is first echoed in columns 71 to 79 of row 2, then erased there and printed on row 3,
  // before the c is typed after it.
  edit(text, a70 + " " + b9 + "c\x1a");
  EXPECT_EQ(screen.row_text(2), a70);
  EXPECT_EQ(screen.row_text(3), b9 + "c");
  // A blank text ends with the buffer, after its third line.
  EXPECT_EQ(screen.row_text(5), "END OF BULLETIN");
}

// The terminal holds its cursor in the last column until the next character comes.
TEST_F(editor_test, AfterAWrapThatCarriesNothingTheCursorStandsOnTheNextRow) {
  std::string text = text_of(3, {});
  edit(text, std::string(80, 'x') + "\x1a");
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_EQ(screen.cursor_row(), 3);
}

TEST_F(editor_test, TheWindowScrollsByHalfItsHeight) {
  std::vector<std::string> content;
  content.reserve(50);
  for (int i = 0; i < 50; ++i) content.push_back("L" + std::to_string(i));
  std::string text = text_of(50, content);
  // The bulletin window has 18 rows from row 2: the 18th Ctrl-V shows line 9 on top, with
  // the cursor on line 18.
  edit(text, std::string(18, '\x16') + "m\x1a");
  EXPECT_EQ(lines_of(text)[18], "m18");
  EXPECT_EQ(screen.row_text(2), "L9");
  EXPECT_EQ(screen.row_text(11), "m18");

  screen = screen_model();
  // Drops the first session's output; edit() would otherwise feed it to the new screen as well.
  line.take_sent();
  text = text_of(50, content);
  edit(text, "\x02\x02\x02\x19\x14k\x1a");
  // Page down twice (top 36; a third would leave the text), page up (top 18), then up from
  // the top row: the window scrolls up by 9 and the cursor stays on the top row.
  EXPECT_EQ(lines_of(text)[9], "k9");
  EXPECT_EQ(screen.row_text(2), "k9");
}

TEST_F(editor_test, TheHelpBarAndTheFrameAreDrawn) {
  std::string text = text_of(3, {});
  edit(text, "\x1a");
  EXPECT_EQ(screen.row_text(0), std::string(37, ' ') + "Title");
  EXPECT_EQ(screen.row_text(1), std::string(80, '='));
  EXPECT_EQ(screen.row_text(5), "END OF BULLETIN");
  EXPECT_EQ(screen.row_text(20), std::string(80, '='));
  EXPECT_EQ(screen.row_text(21),
            "   [^F] Cursor Left  [^G] Cursor Right  [^T] Cursor Up      [^V] Cursor Down");
  EXPECT_EQ(screen.row_text(23),
            "   [^O] Insert Line  [^K] Delete Line   [^A] Exit, No Save  [^Z] Exit, Save");
}

class compose_test : public session_fixture, public message_store {};

// Stands at namespace level because the compose callbacks capture nothing.
int compose_calls = 0;

TEST_F(compose_test, AMessageWithoutAddresseeIsAddressedFirstAndCanBeCancelled) {
  base.addressee_name = [](std::int16_t id, std::int16_t, char* text, std::size_t size) {
    std::snprintf(text, size, "%s", id == 3 ? "Three" : "Me");
  };
  for (const bool agree : {false, true}) {
    compose_calls = 0;
    base.compose = agree ? [](message_header& header, bool) {
      ++compose_calls;
      header.to = 3;
      return true;
    }
                         : [](message_header&, bool) { return ++compose_calls < 0; };
    // Each round starts with no earlier output, so what is examined after the loop comes from the
    // agreed round alone.
    line.take_sent();
    // The refused round gets no keys, as the editor is not expected to open.
    line.type(agree ? "Hi there\x1a" : "");
    EXPECT_EQ(write_message(true, to_player(-1)), agree ? 1 : 0);
    EXPECT_EQ(compose_calls, 1);
    EXPECT_TRUE(line.typed_all());
  }
  screen_model screen;
  const std::string sent = line.sent();
  // The last clear-screen sequence starts the saving notice. What comes before it is fed first, so
  // that the editor's screen can be checked before it is wiped.
  screen.feed(sent.substr(0, sent.rfind("\x1b[2J")));
  EXPECT_EQ(screen.row_text(0), "To  : Three");
  EXPECT_EQ(screen.row_text(1), "From: Me");
  EXPECT_EQ(screen.row_text(3), "Hi there");
  screen.feed(sent.substr(sent.rfind("\x1b[2J")));
  EXPECT_EQ(screen.row_text(10), std::string(25, ' ') + "Your message is being saved.");
  open_base();
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{0});
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.0"), "Hi there");
}

TEST_F(compose_test, AnAbandonedMessageStoresNothingAndPushesNothingOut) {
  use_max(25);
  for (int i = 0; i < 24; ++i) write_message(false, to_player(1));
  line.type("text\x01");
  EXPECT_EQ(write_message(true, to_player(1)), 0);
  open_base();
  EXPECT_EQ(live_numbers().size(), 24U);
  // The stored messages took numbers 0 to 23, so 24 here shows that the abandoned one used up no
  // number.
  EXPECT_EQ(base.next_number, 24U);
}

}  // namespace
