/*
 * Types text into a chat_area placed at row 12 and checks both the lines it stores and the screen
 * its output draws. The fixture's type() hands each byte to the area, then feeds what was sent to
 * the screen model. Taking the sent bytes also empties the buffer, so a later call draws none of
 * them twice.
 */
#include "door/sysop/chat_area.h"

#include <gtest/gtest.h>

#include <string>

#include "door/screen/output.h"
#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"

namespace {

class chat_area_test : public session_fixture {
 protected:
  chat_area_test() {
    set_graphics_mode(2);
    area.top_row = 12;
  }

  void type(const std::string& text) {
    for (const char c : text) area.type(static_cast<unsigned char>(c));
    screen.feed(line.take_sent());
  }

  chat_area area;
  screen_model screen;
};

TEST_F(chat_area_test, AWordThatCrossesTheEndOfTheLineMovesWholeToTheNext) {
  const std::string first(75, 'a');
  type(first + " bcdefgh");
  // The blank takes column 75 and "bcde" columns 76 to 79; "f" no longer fits, so the begun word
  // moves down while the blank stays.
  EXPECT_EQ(std::string(area.lines[0]), first + " ");
  EXPECT_EQ(std::string(area.lines[1]), "bcdefgh");
  EXPECT_EQ(screen.row_text(12), first);
  EXPECT_EQ(screen.row_text(13), "bcdefgh");
}

TEST_F(chat_area_test, ALineWithoutABlankSimplyGoesOnInTheNextLine) {
  type(std::string(85, 'x'));
  EXPECT_EQ(std::string(area.lines[0]), std::string(80, 'x'));
  EXPECT_EQ(std::string(area.lines[1]), "xxxxx");
}

TEST_F(chat_area_test, TheTenthLineScrollsSoThatTheLastFiveStay) {
  for (int n = 1; n <= 10; ++n) type("line " + std::to_string(n) + "\r");
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(screen.row_text(12 + row), "line " + std::to_string(row + 5)) << row;
  }
  EXPECT_EQ(screen.row_text(17), "line 10");
  EXPECT_EQ(screen.row_text(18), "");
  EXPECT_EQ(area.line, 6);
}

TEST_F(chat_area_test, BackspaceTabAndCtrlLEdit) {
  type("ab\b");
  EXPECT_EQ(std::string(area.lines[0]), "a");
  type("\t");
  EXPECT_EQ(area.column, 4);
  type("\x0c");
  EXPECT_EQ(std::string(area.lines[0]), "");
  EXPECT_EQ(screen.row_text(12), "");
  EXPECT_EQ(area.column, 0);
}

}  // namespace
