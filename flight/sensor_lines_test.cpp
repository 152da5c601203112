/*
 * Checks the sensor and library lines against their exact text. The stars stand on a regular grid,
 * so distances can be worked out by hand. The sensor tests look through view() at a table owned by
 * the fixture class, with the player in entry 0 and contacts placed by add(), while planets come
 * from the loaded system. The two library tests at the end use no object table.
 */
#include "flight/sensor_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "flight/library.h"
#include "flight/movement_test_fixture.h"

namespace {

using lines = std::vector<std::string>;

// The fixture's world with its stars moved onto a grid 30 ly apart (star n in column n % 32,
// row n / 32), so that each star has neighbours only straight up, down, left and right; a
// table of 30 entries with the player's ship in entry 0.
class sensors : public flight_test {
 protected:
  sensors() {
    for (int n = 0; n < star_count; ++n) {
      // Star 35 falls in column 3, row 1, at 9050, 3050. Neighbours along a row or column are 3000
      // units apart, diagonal ones about 4243.
      game().stars[static_cast<std::size_t>(n)] = {50 + (n % 32) * 3000, 50 + (n / 32) * 3000};
    }
    table[0] = own();
  }

  space_object& add(int entry, std::int16_t type, std::int16_t owner, std::int32_t x,
                    std::int32_t y) {
    space_object& o = table[static_cast<std::size_t>(entry)];
    // Starts as a copy of the player's ship, so the new entry is in use and in the player's system
    // until the caller changes it.
    o = own();
    o.object_type = type;
    o.owner = owner;
    o.x = x;
    o.y = y;
    return o;
  }
  // The ship in interstellar space at x, y.
  void fly_to(std::int32_t x, std::int32_t y) {
    // Only the table's copy of the ship moves. Entries from add() still copy own() and its system,
    // so a contact out here needs no_system set on it.
    table[0].system = no_system;
    table[0].x = x;
    table[0].y = y;
  }
  // The span refers to the table without copying it, so a view sees the entries as they are when
  // the lines are built.
  sensor_view view() const { return {table, 0}; }

  // The entries begin as free, which hides them from the scans, so a test sees only what it adds.
  // The constructor body runs after this and puts the ship into entry 0.
  std::array<space_object, 30> table = [] {
    std::array<space_object, 30> t;
    for (space_object& o : t) o.free = 1;
    return t;
  }();
};

// The ship orbits planet 2 of system 3, 3.5 AU east of the star; planets 0-3 lie in a row
// east of it and planet 4 is missing.
TEST_F(sensors, a_system_scan_lists_the_star_the_planets_and_the_contacts_in_the_system) {
  // 1800 units inside a system are 9 AU. Straight towards smaller y reads as heading 001 in the
  // expected text, and straight towards larger y as 179.
  add(3, ship_object, 905, planet_of(2).x, planet_of(2).y - 1800);
  // At the same spot as ship 905 but in system 4, so it must not be listed.
  add(4, ship_object, 120, planet_of(2).x, planet_of(2).y - 1800).system = 4;
  add(5, missile_object, player_slot, planet_of(2).x, planet_of(2).y + 100);
  EXPECT_EQ(
      scan_lines(view(), 5000, false),
      (lines{"Scanning star system.", "          Star   3:   3.50 AU Hdg 270",
             "        Planet   0:   2.00 AU Hdg 270", "        Planet   1:   1.00 AU Hdg 270",
             "        Planet   2:   0.00 AU Hdg 000", "        Planet   3:   1.00 AU Hdg 090",
             "    Skree Ship 905:   9.00 AU Hdg 001", " Missile/Probe   1:   0.50 AU Hdg 179"}));
}

TEST_F(sensors, scans_and_searches_by_radius_units_and_frame) {
  // The lambdas that use these capture them by reference, which holds because they run before the
  // test returns.
  const std::int32_t px = planet_of(2).x;
  const std::int32_t py = planet_of(2).y;
  // In the first two cases the ship at 3050, 2530 is 520 units from star 33 at 3050, 3050: too far
  // for 500, near enough for 600. The star scan measures from star 3 at 9050, 50 and reaches 4000
  // units, which takes in the neighbours at 3000 but not the diagonal ones at about 4243.
  const struct {
    const char* what;
    std::function<void()> place;
    std::function<lines()> run;
    lines expected;
  } cases[] = {
      {"a star 5.2 ly away is outside 5 ly",
       [this] { fly_to(3050, 2530); },
       [this] { return scan_lines(view(), 500, false); },
       {"Scanning 5 ly radius.", "  Nothing found."}},
      {"and inside 6 ly",
       [this] { fly_to(3050, 2530); },
       [this] { return scan_lines(view(), 600, false); },
       {"Scanning 6 ly radius.", "          Star  33:   5.20 ly Hdg 179"}},
      {"a star scan in a system measures from its star, which lies at 0",
       [this] { add(6, ship_object, 130, planet_of(2).x, planet_of(2).y - 400); },
       [this] { return scan_lines(view(), 4000, true); },
       {"Scanning 40 ly radius.", "          Star   2:  30.00 ly Hdg 270",
        "          Star   3:   0.00 ly Hdg 000", "          Star   4:  30.00 ly Hdg 090",
        "          Star  35:  30.00 ly Hdg 179", " Imperial Ship 130:   2.00 AU Hdg 001"}},
      {"a search in a system finds 9 AU but not 11 AU",
       [&] {
         // 1800 and 2200 units are 9 and 11 AU, one on each side of the 10 AU radius.
         add(3, ship_object, 120, px, py - 1800);
         add(4, ship_object, 121, px, py + 2200);
       },
       [this] { return search_lines(view(), 1000, false); },
       {"Searching 10 AU radius.", " Imperial Ship 120:   9.00 AU Hdg 001"}},
      {"a search in interstellar space reads light years",
       [this] {
         fly_to(20000, 20000);
         // Exactly 300 units away with a radius of 300: the limit itself counts as in range.
         add(3, probe_object, 950, 20000, 20000 - 300).system = no_system;
       },
       [this] { return search_lines(view(), 300, false); },
       {"Searching 3 ly radius.", " Missile/Probe 950:   3.00 ly Hdg 001"}},
      {"SEA lists the player's own missiles and probes",
       [&] { add(3, probe_object, player_slot, px + 200, py); },
       [this] { return search_lines(view(), 15000, false); },
       {"Searching 150 AU radius.", " Missile/Probe   1:   1.00 AU Hdg 090"}},
      {"ESE leaves them out",
       [&] { add(3, probe_object, player_slot, px + 200, py); },
       [this] { return search_lines(view(), 15000, true); },
       {"Searching 150 AU radius.", "  Nothing found."}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh table, since place() adds contacts and may move the ship. The new
    // entries have to be marked free again before the ship goes back into entry 0.
    table = {};
    for (space_object& o : table) o.free = 1;
    table[0] = own();
    c.place();
    EXPECT_EQ(c.run(), c.expected) << c.what;
  }
}

TEST_F(sensors, a_page_holds_eighteen_results_below_its_heading) {
  for (int entry = 1; entry < 25; ++entry) {
    add(entry, ship_object, static_cast<std::int16_t>(100 + entry), planet_of(2).x,
        planet_of(2).y + 100);
  }
  const lines scan = scan_lines(view(), 5000, false);
  // The heading and 18 results. The star and planets 0-3 take five of them, which leaves 13 for
  // the ships, so 113 is the last of the numbers from 101 that fits.
  ASSERT_EQ(scan.size(), 19U);
  EXPECT_EQ(scan[18], " Imperial Ship 113:   0.50 AU Hdg 179");
  std::vector<std::string> contacts;
  // Without a star or planets before them, all 24 ships are counted while only 18 get a line.
  EXPECT_EQ(list_contacts(contacts, 0, 1000, true, false, view()), 24);
  EXPECT_EQ(contacts.size(), 18U);
}

TEST_F(sensors, the_star_finder_measures_from_the_system_star_inside_a_system) {
  // The ship is in system 3, whose star is at 9050, 50, so star 35 is 3000 units away, or 30 ly.
  // Measuring from the ship's local position would give another figure.
  EXPECT_EQ(find_star_lines(table[0], 35),
            (lines{" - Found Star 35 -", "   Coordinates:  90,30", "   Distance   :   30.00 ly",
                   "   Heading    :     179"}));
}

TEST_F(sensors, the_library_list_packs_runs_into_lines_of_the_window) {
  std::array<std::uint8_t, star_count> explored = {};
  // Three stars in a row are written as one range, and a lone star as its number.
  for (int n : {3, 4, 5, 9, 20, 21, 22}) explored[static_cast<std::size_t>(n)] = 1;
  EXPECT_EQ(library_list_lines(explored),
            (lines{" You have library records on stars:", "", "3-5 9 20-22 "}));
  explored = {};
  // The first line is exactly 37 characters long once 100 is added, so it has no trailing space
  // and 200 moves to the next line.
  for (int n : {0, 1, 2, 10, 11, 12, 14, 15, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 100, 200}) {
    explored[static_cast<std::size_t>(n)] = 1;
  }
  EXPECT_EQ(library_list_lines(explored), (lines{" You have library records on stars:", "",
                                                 "0-2 10-12 14-16 18-20 22-24 26-28 100", "200 "}));
  explored = {};
  // Eighteen stars with gaps between them, so no ranges form. Nine numbers with their spaces take
  // 36 characters and a tenth does not fit, which gives two lines of nine.
  for (int n = 100; n < 136; n += 2) explored[static_cast<std::size_t>(n)] = 1;
  EXPECT_EQ(library_list_lines(explored), (lines{" You have library records on stars:", "",
                                                 "100 102 104 106 108 110 112 114 116 ",
                                                 "118 120 122 124 126 128 130 132 134 "}));
}

TEST_F(sensors, the_library_report_lists_the_planets_or_describes_one) {
  planet_entry& p = game().system.planets[1];
  p.metal_content = 12.5;
  // 87.25 is exact in binary, so rounding to one decimal is a tie; the expected 87.2 is the even
  // digit.
  p.habitability = 87.25;
  p.atmosphere = 2;
  p.gravity = 0.9;
  // Expected in the report as 182.5 days, not as the stored number.
  p.rotation = 240;
  p.temp_min = -20;
  p.temp_max = 95;
  const lines all = library_report_lines(all_planets);
  ASSERT_EQ(all.size(), 11U);
  EXPECT_EQ(all[2], "Star System 3");
  EXPECT_EQ(all[7], "     1    2.0 AU  12.5%   87.2%   yes");
  EXPECT_EQ(all[9], "     3    4.0 AU   0.0%    0.0%   no");
  EXPECT_EQ(library_report_lines(1),
            (lines{"        Ship's Library Report", "", "Star System 3, Planet 1", "",
                   "  Orbit        :    2.0 AU", "  Rotation     :  182.5 days",
                   "  Gravity      :    0.9", "  Atmosphere   : Useable as fuel",
                   "  Temperature  : -20 to 95", "  Metal Content:   12.5%",
                   "  Habitability :   87.2%"}));
}

}  // namespace
