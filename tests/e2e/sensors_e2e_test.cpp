// The sensors as a caller sees them: a scan of the home system and the library's report of it
// in the page window, each closed by the Enter that brings the map back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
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

// Nanoseconds the process has run or stood ready to run: a loop that never blocks gathers
// about the wall time however busy the machine is, a blocked process next to nothing.
std::int64_t busy_ns(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  std::int64_t running = 0;
  std::int64_t waiting = 0;
  stat >> running >> waiting;
  return running + waiting;
}

// The share of the next half second of wall time the program was busy: a spinning loop's is
// near one over any span, a sleeping program's near nothing.
double busy_share(door_session& s) {
  const auto start = std::chrono::steady_clock::now();
  const std::int64_t before = busy_ns(s.pid());
  s.wait_until([] { return false; }, 500ms);
  const std::int64_t busy = busy_ns(s.pid()) - before;
  const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - start);
  return static_cast<double>(busy) / static_cast<double>(wall.count());
}

// Waits for text in what the program sent after the first from bytes.
bool sent_after(door_session& s, std::size_t from, std::string_view text) {
  return s.wait_until([&] { return s.raw().find(text, from) != std::string::npos; });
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
  // Planet 7 is none of the system's: the report covers all of them.
  command(*s, "lib 0 7");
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

// Enters through the pages of the open listing until the map is back; false when it is not.
bool close_listing(door_session& s) {
  for (int page = 0; page < 10; ++page) {
    const std::size_t from = s.raw().size();
    s.key(key_code::enter);
    bool next_page = false;
    const bool answered = s.wait_until([&] {
      next_page = s.raw().find("Press [RETURN] to continue...", from) != std::string::npos;
      return next_page || window_row(s, 3).starts_with(". . .");
    });
    if (!answered) return false;
    if (!next_page) return true;
  }
  return false;
}

TEST(Sensors, TheEnterThatClosesAListingClearsItsPromptFromTheCommandRow) {
  game_dir dir;
  auto s = pilot_in_orbit(dir);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  for (const char* line : {"sca", "ssc", "sea", "ese", "lib 0", "sho", "sur 0", "? end"}) {
    SCOPED_TRACE(line);
    const std::size_t from = s->raw().size();
    command(*s, line);
    ASSERT_TRUE(sent_after(*s, from, "Press [RETURN] to continue...")) << s->dump();
    ASSERT_TRUE(close_listing(*s)) << s->dump();
    EXPECT_EQ(s->row_text(21).find_first_not_of(' ', 47), std::string::npos) << s->dump();
  }
  s->hang_up();
  EXPECT_EQ(s->wait_exit(10s), 0);
}

TEST(Sensors, CommandsBehindAnOpenListingWaitAsleepForItsEnter) {
  game_dir dir;
  auto s = pilot_in_orbit(dir);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  command(*s, "set 1 sca;tim");
  const struct {
    const char* line;
    const char* after_enter;  // what the command behind the listing shows once it is closed
  } cases[] = {
      {"sca;tim", "Local users have no time"},
      {"lib 0;tim", "Local users have no time"},
      {"sca;sca", "Scanning star system."},
      {"$1", "Local users have no time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::size_t from = s->raw().size();
    command(*s, c.line);
    ASSERT_TRUE(sent_after(*s, from, "Press [RETURN] to continue...")) << s->dump();
    EXPECT_LT(busy_share(*s), 0.5) << "the loop spins while the listing is up";
    from = s->raw().size();
    s->key(key_code::enter);
    ASSERT_TRUE(sent_after(*s, from, c.after_enter)) << s->dump();
    if (std::string_view(c.after_enter).starts_with("Scanning")) {
      ASSERT_TRUE(sent_after(*s, from, "Press [RETURN] to continue...")) << s->dump();
      s->key(key_code::enter);
    }
    ASSERT_TRUE(map_is_back(*s)) << s->dump();
  }
  s->hang_up();
  EXPECT_EQ(s->wait_exit(10s), 0);
}

}  // namespace
}  // namespace e2e
