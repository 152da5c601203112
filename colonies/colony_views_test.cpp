/*
 * Tests the planet survey, the rounding of its figures and the paged list of a player's colonies.
 * The views draw through a page_window; recorded_window notes each drawing call as a string, so a
 * test compares the whole sequence of calls and lines. The fixture prepares two named captains and
 * a ship's system without colonies. A test then stores colony records, links them from a planet or
 * from the player's roster entry, runs the view and takes the record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "colonies/colony_locations.h"
#include "colonies/colony_test_fixture.h"
#include "colonies/planet_survey.h"

namespace {

// What the views showed, one entry per call, with the lines as they came.
class recorded_window : public page_window {
 public:
  void clear_command_row() override { shown.emplace_back("<clear>"); }
  void begin(int kind) override { shown.push_back("<begin " + std::to_string(kind) + ">"); }
  void line(const char* text) override { shown.emplace_back(text); }
  void fill() override { shown.emplace_back("<fill>"); }
  void end() override { shown.emplace_back("<end>"); }
  void finish() override { shown.emplace_back("<finish>"); }
  void prompt_next_page() override { shown.emplace_back("<next>"); }
  void no_bases() override { shown.push_back("<no bases>"); }
  // Simple stand-ins that still tell which points were measured.
  std::int32_t distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2) const override {
    // The sum of the two offsets instead of a true distance: from (1000, 1000) to (1300, 1400) it
    // is 300 + 400 = 700, which the list shows as 7.00 ly.
    return std::abs(x2 - x1) + std::abs(y2 - y1);
  }
  int bearing(std::int32_t target_x, std::int32_t, std::int32_t origin_x,
              std::int32_t) const override {
    // The x offset alone, brought into 0 to 359. The second modulo is needed because % keeps the
    // sign in C++: an offset of -100 becomes 260.
    return ((target_x - origin_x) % 360 + 360) % 360;
  }

  // Hands over the record and leaves it empty, so the next check sees just the calls made since
  // this one.
  std::vector<std::string> take() {
    std::vector<std::string> all;
    all.swap(shown);
    return all;
  }
  std::vector<std::string> shown;
};

constexpr int viewer = 1;
constexpr int surveyed_planet = 2;
constexpr int colony_number = 3;

class colony_views_test : public colony_test {
 protected:
  colony_views_test() {
    // Replaces the four records of the base fixture, whose constructor has already run; the list
    // test stores colonies 0 to 8.
    write_file("VLColony.DAT", std::string(colony_record::size * 12, '\0'));
    create_roster();
    name_player(viewer, "Kirk", 4);
    name_player(2, "Khan", 6);
    store_index();
    game().current_slot = viewer;
    // Zero is a valid colony number, so empty entries must hold no_colony or they would all point
    // to colony 0. The same goes for the planets below.
    game().roster.colonies.fill(no_colony);
    game().system.number = 5;
    for (planet_entry& p : game().system.planets) p.colony = no_colony;
  }

  // Changes the index in memory; store_index has to follow to put it in the file.
  static void name_player(int slot, const char* captain, std::int16_t team) {
    index_entry& entry = game().index[static_cast<std::size_t>(slot)];
    std::snprintf(entry.captain_name, sizeof entry.captain_name, "%s", captain);
    entry.team = team;
  }

  std::vector<std::string> survey(int planet) {
    planet_survey(planet, window);
    return window.take();
  }

  recorded_window window;
};

// The figures are chosen to be changed by the rounding: 12345 shows as 12400, 5 as 10, 1234 as
// 1240 and 999999 as 1000000.
colony_record surveyed(std::int16_t owner, std::int16_t port_access) {
  colony_record c;
  c.owner = owner;
  c.number = colony_number;
  c.port_access = port_access;
  std::snprintf(c.name, sizeof c.name, "Outpost");
  c.colonists = 12345;
  c.mercenaries = 5;
  c.surface_guns = 1234;
  c.fighters = 999999;
  return c;
}

using lines = std::vector<std::string>;

// The bounds matter most: 10000 and 1000000 stay as they are, while one more goes up by the next
// larger step, 10001 to 10100 and 1000001 to 1001000.
TEST(approximate, rounds_up_to_a_step_that_grows_with_the_figure) {
  const struct {
    double x;
    double rounded;
  } cases[] = {{12345, 12400},
               {999999, 1000000},
               {1000001, 1001000},
               {5, 10},
               {0, 0},
               {10000, 10000},
               {10001, 10100},
               {1000000, 1000000},
               {2000000001.0, 2001000000.0}};
  for (const auto& c : cases) EXPECT_EQ(approximate(c.x), c.rounded) << c.x;
}

TEST_F(colony_views_test, a_planet_without_a_living_colony_has_none_to_show) {
  const lines none = {"<clear>", "<begin 5>", "Survey of planet 2:", "", " No colony is present.",
                      "<fill>",  "<finish>"};
  EXPECT_EQ(survey(surveyed_planet), none);
  game().system.planets[surveyed_planet].colony = colony_number;
  // Port access -2 would be open to all, so this also shows that a missing owner counts before the
  // port is looked at.
  put_colony(surveyed(-1, -2));
  EXPECT_EQ(survey(surveyed_planet), none) << "an unowned record is no colony";
  // A negative planet number clears the command row and ends the window without opening a page.
  EXPECT_EQ(survey(-1), (lines{"<clear>", "<end>"}));
}

TEST_F(colony_views_test, an_open_port_shows_all_four_figures) {
  game().system.planets[surveyed_planet].colony = colony_number;
  // The viewer, Kirk, is in team 4. His own port is open to him whatever its access says, even
  // team 6; Khan's is open when it names team 4 or, with -2, everyone.
  const struct {
    std::int16_t owner;
    std::int16_t port_access;
    const char* owner_line;
    const char* port_line;
  } cases[] = {
      {viewer, -1, " Owner: Kirk", " Port : Open"},
      {viewer, 6, " Owner: Kirk", " Port : Open"},
      {2, 4, " Owner: Khan", " Port : Open"},
      {2, -2, " Owner: Khan", " Port : Open to all"},
      {-3, -2, " Owner: Imperial World", " Port : Open to all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner_line);
    put_colony(surveyed(c.owner, c.port_access));
    EXPECT_EQ(
        survey(surveyed_planet),
        (lines{"<clear>", "<begin 5>", "Survey of planet 2:", "", " Name : Outpost", c.owner_line,
               c.port_line, "", " Population  : Apx. 12400", " Mercenaries : Apx. 10",
               " Surface Guns: Apx. 1240", " Fighters    : Apx. 1000000", "<fill>", "<finish>"}));
  }
}

TEST_F(colony_views_test, a_closed_port_shows_only_rough_guesses_of_the_defences) {
  game().system.planets[surveyed_planet].colony = colony_number;
  const struct {
    std::int16_t owner;
    std::int16_t port_access;
    const char* owner_line;
  } cases[] = {{2, -1, " Owner: Khan"}, {2, 6, " Owner: Khan"}, {-2, -1, " Owner: Nobody"}};
  // Khan's port is closed to Kirk when it is for the owner (-1) or for team 6, and so is that of
  // an independent colony, whose owner shows as Nobody. Population and mercenaries are then left
  // out altogether.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner_line);
    put_colony(surveyed(c.owner, c.port_access));
    // Rolls of 11 and 50: the guns estimated at their true number plus one, the fighters at
    // 4.9 times theirs plus one.
    const scripted_dice dice({face(11), face(50)});
    EXPECT_EQ(survey(surveyed_planet),
              (lines{"<clear>", "<begin 5>", "Survey of planet 2:", "", " Name : Outpost",
                     c.owner_line, " Port : Closed", "", " Surface Guns: Apx. 1240",
                     " Fighters    : Apx. 4900000", "<fill>", "<finish>"}));
  }
}

TEST_F(colony_views_test, the_colony_list_pages_six_colonies_at_a_time) {
  game().stars[5] = {1000, 1000};
  game().stars[9] = {1300, 1400};
  // All the colonies lie on planet 4, but these coordinates serve the first one alone, as it
  // shares the ship's system. From the ship at (50000, 50000) the offsets 200 and 100 add up to
  // 300, shown as 1.50 AU, with heading 200.
  game().system.planets[4].x = 50200;
  game().system.planets[4].y = 50100;
  // Nine colonies among twelve entries, with gaps; the first lies in the ship's system.
  const std::vector<int> entries = {0, 2, 3, 4, 5, 7, 8, 10, 11};
  for (std::size_t k = 0; k < entries.size(); ++k) {
    colony_record c;
    c.owner = viewer;
    c.number = static_cast<std::int16_t>(k);
    c.system = k == 0 ? 5 : 9;
    c.planet = 4;
    const std::string name = "Colony " + std::to_string(k + 1);
    std::snprintf(c.name, sizeof c.name, "%s", name.c_str());
    put_colony(c);
    game().roster.colonies[static_cast<std::size_t>(entries[k])] = c.number;
  }
  space_object ship;
  ship.system = 5;
  ship.x = 50000;
  ship.y = 50000;

  // A leftover value on purpose: passing true must start the list from the first entry regardless.
  int next = 7;
  colony_locations(true, next, ship, window);
  lines first = {"<clear>", "<begin 6>", "Colony 1", "  At Planet 4:    1.50 AU  Hdg 200", ""};
  for (int k = 2; k <= 6; ++k) {
    first.insert(first.end(),
                 {"Colony " + std::to_string(k), "  At Star   9:    7.00 ly  Hdg 300", ""});
  }
  first.insert(first.end(), {"<fill>", "<next>"});
  EXPECT_EQ(window.take(), first);
  // The index after the last entry shown, not a count of colonies: the first six fill entries 0,
  // 2, 3, 4, 5 and 7, so the next page starts looking at 8.
  EXPECT_EQ(next, 8);

  colony_locations(false, next, ship, window);
  lines second = {"<clear>", "<begin 6>"};
  for (int k = 7; k <= 9; ++k) {
    second.insert(second.end(),
                  {"Colony " + std::to_string(k), "  At Star   9:    7.00 ly  Hdg 300", ""});
  }
  // The list ends on this page, so it closes with finish instead of the prompt for another.
  second.insert(second.end(), {"<fill>", "<finish>"});
  EXPECT_EQ(window.take(), second);

  // Nothing is left after entry 11, so a further call clears the row and ends the window.
  colony_locations(false, next, ship, window);
  EXPECT_EQ(window.take(), (lines{"<clear>", "<end>"}));

  // In interstellar space the stars are measured from the ship itself.
  ship.system = no_system;
  ship.x = 1000;
  ship.y = 1100;
  colony_locations(true, next, ship, window);
  // Entry 3 is the first colony's place, after the clear, the begin and the name. Its star lies
  // 100 from the ship in y and 0 in x, hence 1.00 ly and heading 000.
  EXPECT_EQ(window.take()[3], "  At Star   5:    1.00 ly  Hdg 000");
}

TEST_F(colony_views_test, a_player_without_colonies_gets_the_error_popup) {
  int next = 0;
  // The fixture left every roster entry at no_colony, so the popup must be the sole call, with no
  // page begun.
  colony_locations(true, next, space_object{}, window);
  EXPECT_EQ(window.take(), (lines{"<no bases>"}));
}

}  // namespace
