// The sensors as a caller sees them: a scan of the home system and the library's report of it
// in the page window, each closed by the Enter that brings the map back.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/flight_pilot.h"
#include "tests/e2e/game_dir.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// The page window's row (from column 7, 37 wide) without trailing blanks; the map shows dots
// there.
std::string window_row(door_session& s, int row) {
  const std::string text = s.console().row_text(row);
  if (text.size() <= 7) return "";
  std::string window = text.substr(7, 37);
  window.erase(window.find_last_not_of(' ') + 1);
  return window;
}

bool map_is_back(door_session& s) {
  return s.console().wait_until([&] { return window_row(s, 3).starts_with(". . ."); });
}

TEST(Sensors, ScanOfTheHomeSystemListsTheStarAndBothPlanetsUntilEnter) {
  game_dir dir;
  auto s = pilot_in_orbit(dir);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  command(*s, "sca");
  ASSERT_TRUE(s->wait_for_text("Press [RETURN] to continue...")) << s->dump();
  EXPECT_EQ(window_row(*s, 1), "Scanning star system.") << s->dump();
  EXPECT_EQ(window_row(*s, 2), "          Star   0:   7.07 AU Hdg 226") << s->dump();
  EXPECT_EQ(window_row(*s, 3), "        Planet   0:   0.00 AU Hdg 000") << s->dump();
  EXPECT_EQ(window_row(*s, 4), "        Planet   1:   2.00 AU Hdg 090") << s->dump();
  EXPECT_EQ(window_row(*s, 5), "") << s->dump();
  s->key(key_code::enter);
  EXPECT_TRUE(map_is_back(*s)) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(10s), 0);
}

TEST(Sensors, LibraryReportOfTheExploredHomeSystemAndRefusalOfAnUnexploredOne) {
  game_dir dir;
  auto s = pilot_in_orbit(dir);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  command(*s, "lib 7");
  ASSERT_TRUE(s->wait_for_text(">> System has not been probed <<")) << s->dump();
  command(*s, "lib 0");
  ASSERT_TRUE(s->wait_for_text("Press [RETURN] to continue...")) << s->dump();
  EXPECT_EQ(window_row(*s, 1), "        Ship's Library Report") << s->dump();
  EXPECT_EQ(window_row(*s, 3), "Star System 0") << s->dump();
  EXPECT_EQ(window_row(*s, 5), " Planet   Orbit   Metal   Hab.   Fuel") << s->dump();
  EXPECT_EQ(window_row(*s, 6), " ------  -------  -----  ------  ----") << s->dump();
  EXPECT_TRUE(window_row(*s, 7).starts_with("     0    2.0 AU")) << s->dump();
  EXPECT_TRUE(window_row(*s, 8).starts_with("     1    4.0 AU")) << s->dump();
  s->key(key_code::enter);
  EXPECT_TRUE(map_is_back(*s)) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(10s), 0);
}

}  // namespace
}  // namespace e2e
