/*
 * Runs the bulletin against a file written by the fixture and a simulated line and screen. The
 * constructor stores a bulletin stamped with the fixture's clock, and each test shows it to a
 * player with a chosen last call or first replaces the file. One typed space serves as the probe,
 * because only a bulletin that was shown waits for a key.
 */
#include "community/bulletin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "door/testing/message_base_fixture.h"
#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"

namespace {

void star_date(std::uint32_t time, char* text, std::size_t size) {
  std::snprintf(text, size, "SD%u", time % 1000);
}

class bulletin_test : public session_fixture, public message_store {
 protected:
  bulletin_test() {
    base.time_text = star_date;
    saved_at = static_cast<std::uint32_t>(time.clock.wall_time());
    std::string bytes;
    // The file begins with the save time as four bytes, lowest first, followed by the 8000 bytes
    // of text.
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((saved_at >> shift) & 0xff);
    }
    std::string text(8000, '\0');
    text.replace(0, 5, "Hello");
    // A field holding a space is still printed, unlike an empty one, and so gives the blank row
    // between the two texts.
    text.replace(80, 1, " ");
    text.replace(160, 6, "Bye...");
    write_file("VLSysop.BUL", bytes + text);
  }
  ~bulletin_test() override { game().roster.last_call_date[0] = '\0'; }

  // Shows the bulletin to a player last seen on last_call; true when it was shown.
  bool shown(const char* last_call, bool only_if_new) {
    std::snprintf(game().roster.last_call_date, sizeof game().roster.last_call_date, "%s",
                  last_call);
    line.take_sent();
    line.type(" ");
    show_bulletin(only_if_new);
    const bool any_key_taken = line.typed_all();
    // With the bulletin held back nothing may have been sent, and the unread space is removed so
    // that it cannot answer a later key press.
    if (!any_key_taken) {
      EXPECT_EQ(line.sent(), "") << last_call;
      line.receive_byte();
      line.take_sent();
    }
    screen = screen_model();
    screen.feed(line.sent());
    return any_key_taken;
  }

  std::uint32_t saved_at = 0;
  screen_model screen;
};

TEST_F(bulletin_test, AtLoginOnlyABulletinNotOlderThanTheLastCallIsShown) {
  // The bulletin is saved on Jan 15 2024. The same day passes and the next does not; the 2023 and
  // 2025 cases fail if month and day outweigh the year.
  const struct {
    const char* last_call;
    bool only_if_new;
    bool shown;
  } cases[] = {{"Jan 15 2024", true, true},  {"Jan 14 2024", true, true},
               {"Dec 31 2023", true, true},  {"Jan 16 2024", true, false},
               {"Feb 01 2024", true, false}, {"Jan 01 2025", true, false},
               {"Jan 16 2024", false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.last_call, c.only_if_new), c.shown) << c.last_call;
  }
}

TEST_F(bulletin_test, TheBulletinShowsItsDatesAndItsLines) {
  ASSERT_TRUE(shown("Jan 01 1904", true));
  EXPECT_EQ(screen.row_text(0), std::string(27, ' ') + "Sysop's Opening Bulletin");
  EXPECT_EQ(screen.row_text(3), "Last updated: SD" + std::to_string(saved_at % 1000) +
                                    "                  (Real world date: Jan 15 2024)");
  // Three line breaks lead from the title to row 3, the dates end that row, and one more break
  // leaves row 4 empty.
  EXPECT_EQ(screen.row_text(5), "Hello");
  EXPECT_EQ(screen.row_text(6), "");
  EXPECT_EQ(screen.row_text(7), "Bye...");
}

TEST_F(bulletin_test, ALineFillingItsWholeFieldEndsThereWithoutTheNext) {
  std::string text(8000, '\0');
  text.replace(0, 80, std::string(80, 'A'));
  text.replace(80, 4, "Next");
  write_file("VLSysop.BUL", std::string(4, '\0') + text);
  ASSERT_TRUE(shown("Jan 01 1904", false));
  EXPECT_EQ(line.sent().find(std::string(80, 'A') + "Next"), std::string::npos);
  EXPECT_NE(line.sent().find(std::string(80, 'A') + "\r\n"), std::string::npos);
  EXPECT_NE(line.sent().find("Next\r\n"), std::string::npos);
}

TEST_F(bulletin_test, AMissingOrShortBulletinIsNotShown) {
  // Four bytes of time and 7999 of text, one byte short of a full bulletin.
  write_file("VLSysop.BUL", "ABCD" + std::string(7999, '\0'));
  EXPECT_FALSE(shown("Jan 01 1904", false));
  std::remove("VLSysop.BUL");
  EXPECT_FALSE(shown("Jan 01 1904", false));
}

}  // namespace
