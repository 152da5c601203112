/*
 * One table drives one test: each row types its keys on the fixture's line, runs input_line and
 * compares both the stored text and what was echoed. The two are checked apart because they differ
 * by design, as when trailing blanks are echoed but trimmed from the buffer.
 */
#include "door/input/input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "door/testing/session_fixture.h"

namespace {

struct line_case {
  const char* name;
  const char* typed;
  int max;
  bool echo;
  const char* default_text;
  bool capitalise;
  const char* result;
  const char* echoed;
};

// GoogleTest finds this by its argument type and prints the row's name when a case fails.
void PrintTo(const line_case& c, std::ostream* out) { *out << c.name; }

class input_line_test : public session_fixture, public ::testing::WithParamInterface<line_case> {};

TEST_P(input_line_test, EditsOneLine) {
  const line_case c = GetParam();
  line.type(c.typed);
  // Every row's max must stay below 64 to leave room for the terminator.
  char buffer[64];
  // Filled with a visible character, so a missing terminator shows up as a wrong string.
  std::memset(buffer, '#', sizeof buffer);
  input_line(buffer, c.max, c.echo, c.default_text, c.capitalise);
  EXPECT_STREQ(buffer, c.result);
  EXPECT_EQ(line.sent(), c.echoed);
  // Fails when input_line returns before it has read all of the row's keys.
  EXPECT_TRUE(line.typed_all());
}

// With max 3 the default "nobody" is cut to "nob". Each backspace echoes "\b \b", and two of them
// after "Ab" bring the position back to 0, so the next letter is a capital again. Of three blanks
// one remains, since trimming stops at the first character. The DEL row splits its literal because
// a "c" right after \x7f would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    lines, input_line_test,
    ::testing::Values(
        line_case{"default_on_enter", "\r", 30, true, "nobody", false, "nobody", "nobody\r\n"},
        line_case{"default_cut_to_max", "\n", 3, true, "nobody", false, "nob", "nob\r\n"},
        line_case{"enter_ignored_without_default", "\r\nab\r", 30, true, "", false, "ab", "ab\r"},
        line_case{"line_feed_echoed_as_typed", "ab\n", 30, true, "", false, "ab", "ab\n"},
        line_case{"capitalised_words", "jOHN   smITH  \r", 30, true, "", true, "John   Smith",
                  "John   Smith  \r"},
        line_case{"limit_without_sound", "abcdef\r", 3, true, "", false, "abc", "abc\r"},
        line_case{"backspace", "ab\bc\r", 30, true, "", false, "ac", "ab\b \bc\r"},
        line_case{"backspace_at_start_ignored", "\bx\r", 30, true, "", false, "x", "x\r"},
        line_case{"capitalise_after_backspace", "ab\b\bcd\r", 30, true, "", true, "Cd",
                  "Ab\b \b\b \bCd\r"},
        line_case{"first_blank_stays", "   \r", 30, true, "", false, " ", "   \r"},
        line_case{"other_keys_ignored", "a\x01\x1b b\r", 30, true, "", false, "a b", "a b\r"},
        line_case{"delete_is_backspace",
                  "ab\x7f"
                  "c\r",
                  30, true, "", false, "ac", "ab\b \bc\r"},
        line_case{"utf8_word_in_cp437", "caf\xc3\xa9\r", 30, true, "", true, "Caf\x82",
                  "Caf\x82\r"},
        line_case{"typed_text_beats_default", "x\r", 30, true, "nobody", false, "x", "x\r"},
        line_case{"no_echo", "secret\r", 30, false, "", false, "secret", ""}),
    [](const ::testing::TestParamInfo<line_case>& row) { return std::string(row.param.name); });

}  // namespace
