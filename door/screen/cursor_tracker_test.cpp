#include "door/screen/cursor_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct tracked_case {
  const char* name;
  std::string sent;
  int column;
  int row;
};

// A character in the last column leaves the terminal's cursor there until the next character
// wraps it, so a carriage return or line feed right after a full line acts from that row.
TEST(cursor_tracker_test, AFullLineWrapsOnlyWithTheNextCharacter) {
  const std::string full_line(80, 'x');
  const tracked_case cases[] = {
      {"the next character starts the next row", full_line, 0, 1},
      {"and appears there", full_line + "y", 1, 1},
      {"a new line after a full line is one row down", full_line + "\r\n", 0, 1},
      {"two full lines with new lines", full_line + "\r\n" + full_line + "\r\n", 0, 2},
      {"a backspace stays on the full row", full_line + "\b", 78, 0},
      {"a cursor placement ends the wait", full_line + "\x1b[5;10H", 9, 4},
      {"on the last row the next row is still the last", "\x1b[24;1H" + full_line, 0, 23},
      {"two and a half lines at once", std::string(200, 'x'), 40, 2},
      {"from mid-line past the end", "\x1b[3;70H" + full_line + "\r", 0, 3},
  };
  for (const tracked_case& c : cases) {
    cursor_tracker byte_by_byte;
    for (const char byte : c.sent) byte_by_byte.feed(static_cast<unsigned char>(byte));
    EXPECT_EQ(byte_by_byte.column(), c.column) << c.name;
    EXPECT_EQ(byte_by_byte.row(), c.row) << c.name;
    cursor_tracker at_once;
    at_once.feed(std::string_view(c.sent));
    EXPECT_EQ(at_once.column(), c.column) << c.name << ", fed at once";
    EXPECT_EQ(at_once.row(), c.row) << c.name << ", fed at once";
  }
}

}  // namespace
