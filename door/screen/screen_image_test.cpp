#include "door/screen/screen_image.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/testing/screen_model.h"

namespace {

// Every stream is drawn again on a terminal that showed something else: the rows come out as
// the whole stream left them, and the picture of the picture is the picture.
TEST(screen_image, TheRedrawShowsWhatTheWholeStreamLeft) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, std::string>> rows;  // every other row is blank
  } cases[] = {
      {"menu",
       "\x1b[2J\x1b[H  C E N T R A L\r\n\r\n\x1b[5;10H[B] Build\x1b[7;10H[Q] Quit",
       {{0, "  C E N T R A L"}, {4, "         [B] Build"}, {6, "         [Q] Quit"}}},
      {"scrolled",
       std::string(30, '\n') + "last line\r\nbelow it",
       {{22, "last line"}, {23, "below it"}}},
      {"wrapped", std::string(85, 'w'), {{0, std::string(80, 'w')}, {1, "wwwww"}}},
      {"erased", "\x1b[3;1Habcdef\x1b[3;3H\x1b[K\x1b[5;1Hxyz\b\b \b", {{2, "ab"}, {4, "x z"}}},
      {"cleared below", "top\x1b[10;1Hmiddle\x1b[1;2H\x1b[J", {{0, "t"}}},
      {"saved cursor",
       "\x1b[4;4H\x1b"
       "7\x1b[20;1Hstatus\x1b"
       "8here",
       {{3, "   here"}, {19, "status"}}},
      {"cp437", "\x1b[1;1H\xcd\xcd\xc4 \xb0", {{0, "\xcd\xcd\xc4 \xb0"}}},
  };
  for (const auto& c : cases) {
    screen_image image;
    image.feed(c.bytes.data(), c.bytes.size());
    const std::string picture = image.redraw();
    screen_model model;
    model.feed("old screen\x1b[12;40Hjunk" + picture);
    for (int row = 0; row < screen_model::rows; ++row) {
      std::string expected;
      for (const auto& [number, text] : c.rows) {
        if (number == row) expected = text;
      }
      EXPECT_EQ(model.row_text(row), expected) << c.name << ", row " << row;
    }
    screen_image again;
    again.feed(picture.data(), picture.size());
    EXPECT_EQ(again.redraw(), picture) << c.name;
  }
}

TEST(screen_image, ColoursCursorAndItsVisibilityAreRedrawn) {
  const std::string bytes =
      "\x1b[0;1;33mGold\x1b[0;36m cyan \x1b[44mon blue\x1b[0m plain\x1b[?25l\x1b[6;12H\x1b[0;31m";
  screen_image image;
  image.feed(bytes.data(), bytes.size());
  const std::string picture = image.redraw();
  EXPECT_NE(picture.find("\x1b[0;1;33mGold\x1b[0;36m cyan \x1b[0;36;44mon blue\x1b[0m plain"),
            std::string::npos)
      << picture;
  // It ends with the colour in force where the cursor stands, hidden as it was.
  const std::string ending = "\x1b[0;31m\x1b[6;12H\x1b[?25l";
  ASSERT_GE(picture.size(), ending.size());
  EXPECT_EQ(picture.substr(picture.size() - ending.size()), ending);
}

TEST(screen_image, OutOfRangeMovesAndLongNumbersStayOnTheScreen) {
  const std::string bytes = "\x1b[99999999;99999999HX\x1b[0;0Hy\x1b[5A\x1b[200Dz";
  screen_image image;
  image.feed(bytes.data(), bytes.size());
  const std::string picture = image.redraw();
  screen_model model;
  model.feed(picture);
  EXPECT_EQ(model.row_text(0), "z");
  EXPECT_EQ(model.row_text(23), std::string(79, ' ') + "X");
}

}  // namespace
