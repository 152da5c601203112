/*
 * Checks what the display sends down the line, byte for byte, and the map it builds. Most tests
 * draw everything once, throw that output away, change one thing and compare only what follows.
 * The map tests skip the line and read the built cells and letters straight from flight().display
 * after rebuild_map.
 */
#include "flight/display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_state.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"
#include "flight/world_tick.h"

namespace {

// Display columns and rows count from 0, the ANSI cursor sequence from 1, and the row comes first.
std::string cursor_to(int column, int row) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

class display : public flight_fixture {
 protected:
  // The tests need a live table entry for the player, so the roster's ship is copied into slot 10;
  // own_object() depends on own_slot being set first.
  display() {
    flight().own_slot = 10;
    own_object() = static_cast<const space_object&>(game().roster.ship);
    reset_flight_timers();
  }

  space_object& ship() { return own_object(); }
  ship_record& record() { return game().roster.ship; }

  // A computer ship in the player's frame at the given position.
  space_object& other(int slot, std::int32_t x, std::int32_t y) {
    space_object& o = flight().objects[static_cast<std::size_t>(slot)];
    // Starting from a copy of the player's entry puts the object in the same system; owner and uid
    // are then changed so that it counts as a different ship.
    o = ship();
    o.owner = static_cast<std::int16_t>(100 + slot);
    o.object_uid = 1000 + slot;
    o.x = x;
    o.y = y;
    return o;
  }

  // What one draw sends after everything has been drawn once.
  std::string redrawn_after(const std::function<void()>& change) {
    // Brings the drawn copy up to date, so that the later tick sends nothing but the effect of the
    // change.
    full_redraw();
    line.take_sent();
    change();
    reset_flight_timers();
    world_tick();
    return line.take_sent();
  }
};

TEST_F(display, a_tick_with_nothing_changed_sends_nothing_and_a_new_star_date_only_itself) {
  EXPECT_EQ(redrawn_after([] {}), "");
  const std::string sent = redrawn_after([this] { time.clock.advance(4 * 60 * 1000); });
  // The exact match shows that no other field went out with the date.
  EXPECT_EQ(sent, cursor_to(64, 11) + flight().display.star_date);
}

TEST_F(display, status_fields_show_their_values_and_warnings) {
  // Colour codes are part of the expected strings from here on, so a graphics mode that sends them
  // is chosen.
  set_graphics_mode(2);
  const struct {
    const char* what;
    std::function<void()> change;
    std::string expected;
  } cases[] = {
      {"fuel below a quarter blinks", [] { own_object().fuel = 124999; },
       cursor_to(55, 5) + blink_code(4) + " 1249" + colour_code(4)},
      {"fuel at a quarter is steady", [] { own_object().fuel = 125000; },
       cursor_to(55, 5) + colour_code(14) + " 1250"},
      {"fighters in thousands", [] { game().roster.ship.fighters = 123456; },
       cursor_to(55, 10) + colour_code(14) + " 123K"},
      {"credits in millions", [] { game().roster.ship.credits = 12345678.0; },
       cursor_to(55, 11) + colour_code(14) + "  12M"},
      {"hull damage of 75 blinks",
       [] {
         // Four hulls stand for 400 points, so 100 left is 75 percent damage. Below, 100 hulls
         // with 2600 of 10000 points left give 74, just under the blinking limit.
         game().roster.ship.hulls = 4;
         game().roster.ship.hull_points = 100;
       },
       cursor_to(56, 13) + blink_code(12) + " 75" + colour_code(12)},
      {"hull damage of 74 does not",
       [] {
         game().roster.ship.hulls = 100;
         game().roster.ship.hull_points = 2600;
       },
       cursor_to(56, 13) + colour_code(12) + " 74"},
      {"kills to deaths in lowest terms",
       [] {
         game().roster.kills = 4;
         game().roster.deaths = 6;
       },
       cursor_to(73, 8) + colour_code(14) + "  2:3"},
      {"a raised shield",
       [] {
         game().roster.ship.fore_shields = 1;
         game().roster.ship.fore_shield_level = 10000;
       },
       cursor_to(70, 13) + colour_code(12) + "100"},
      {"0.90 c inside a system", [] { own_object().speed = 900; },
       cursor_to(39, 21) + colour_code(14) + " 0.90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same ship and score; otherwise an earlier change would still show
    // in the next output.
    game().roster.ship = orbiting_ship();
    game().roster.kills = 0;
    game().roster.deaths = 0;
    EXPECT_EQ(redrawn_after([&] { c.change(); }), c.expected);
  }
}

TEST_F(display, the_speed_label_changes_only_when_the_shown_speed_crosses_one) {
  ship().system = no_system;
  ship().speed = 99;
  full_redraw();
  line.take_sent();
  const struct {
    std::int32_t speed;
    // When the label changes, label and number go out as one run from column 31. At 150 the label
    // still fits, so the number is addressed alone at column 39.
    std::string sent;
  } steps[] = {{100, cursor_to(31, 21) + "Warp     1.00"},
               {150, cursor_to(39, 21) + " 1.50"},
               {99, cursor_to(31, 21) + "Sublight 0.99"}};
  // The steps build on each other: each one is compared with the speed drawn by the step before,
  // starting from 99.
  for (const auto& s : steps) {
    ship().speed = s.speed;
    draw_changes();
    const std::string sent = line.take_sent();
    EXPECT_NE(sent.find(s.sent), std::string::npos) << s.speed << ": " << sent;
  }
}

TEST_F(display, objects_keep_their_letters_while_they_stay_in_the_window) {
  ship().system = no_system;
  ship().x = 50050;
  ship().y = 50050;
  // Both objects share one cell, one right of the centre and one row on, so each gets a letter but
  // only one glyph can show.
  other(0, 50150, 50150);
  other(1, 50150, 50150);
  rebuild_map();
  const auto& letters = flight().display.letters;
  EXPECT_EQ(letters[0].id, 100);
  EXPECT_EQ(letters[1].id, 101);
  EXPECT_EQ(flight().display.built[10][10].glyph, 'b') << "the later one shows in the cell";
  flight().objects[0].x = 60000;
  rebuild_map();
  EXPECT_EQ(letters[0].type, 0) << "gone from the window, gone from the list";
  EXPECT_EQ(letters[1].id, 101);
  // Letter a was freed by the rebuild without this object, and b is still held, so a is handed out
  // again.
  flight().objects[0].x = 50250;
  rebuild_map();
  EXPECT_EQ(letters[0].id, 100) << "back in the window, the first free letter";
}

// Cells are 100 wide and the ship's own is column 9. Division truncates towards zero, so from x
// 500 (cell 5) both -99 and 99 fall in cell 0, column 4, while -100 is cell -1, column 3, and -500
// is cell -5, one past the edge.
TEST_F(display, an_object_shows_in_the_cell_its_coordinate_truncates_to) {
  const struct {
    std::int32_t ship_x;
    std::int32_t object_x;
    int column;  // -1: not in the window
  } cases[] = {{50050, 49099, -1}, {50050, 49100, 0}, {50050, 50999, 18}, {50050, 51000, -1},
               {500, -500, -1},    {500, -499, 0},    {500, -100, 3},     {500, -99, 4},
               {500, -1, 4},       {500, 0, 4},       {500, 1499, 18},    {500, 1500, -1}};
  ship().system = no_system;
  ship().y = 50050;
  for (const auto& c : cases) {
    ship().x = c.ship_x;
    other(0, c.object_x, 50050);
    rebuild_map();
    int shown_at = -1;
    for (int column = 0; column < map_size; ++column) {
      // The object shares the ship's y, so it can only appear in the centre row.
      if (flight().display.built[map_centre][column].glyph == 'a') shown_at = column;
    }
    EXPECT_EQ(shown_at, c.column) << c.object_x << " seen from " << c.ship_x;
  }
}

TEST_F(display, map_cells_outside_the_galaxy_are_blank) {
  ship().system = no_system;
  ship().x = 500;
  ship().y = 50000;
  rebuild_map();
  const auto& row = flight().display.built[0];
  // With the ship in cell 5 at column 9, column 4 is cell 0 and columns 0 to 3 lie at negative x.
  for (int column = 0; column < 4; ++column) EXPECT_EQ(row[column].glyph, ' ') << column;
  EXPECT_EQ(row[4].glyph, '.');
}

TEST_F(display, changed_cells_go_out_in_runs) {
  ship().system = no_system;
  ship().x = 50050;
  ship().y = 50050;
  other(0, 50150, 50150);
  rebuild_map();
  full_redraw();
  line.take_sent();
  flight().objects[0].x = 50250;
  rebuild_map();
  draw_changes();
  // The ship moved one cell right: its old and new cells are one run of two cells.
  EXPECT_EQ(line.take_sent(), cursor_to(7 + 2 * 10, 11) + ". a");
}

}  // namespace
