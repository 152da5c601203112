/*
 * Runs whole flights on a fake clock and a fake line, and also calls the exit handler, the time
 * guard and the perimeter check directly on a flight set up by hand. Keys have to be scheduled
 * before run_flight, since it returns only once the flight is over. Results are read from the
 * recorded tick times, the text sent to the line, the state in memory and the roster loaded back
 * from disk.
 */
#include "flight/flight_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"
#include "flight/world_tick.h"

namespace {

// Kept outside the fixture because the tick hook is a plain function pointer and cannot capture;
// the fixture's constructor empties it for each test.
std::vector<std::int32_t> tick_times;
void note_tick() { tick_times.push_back(flight_now()); }

class flight_session : public flight_fixture {
 protected:
  flight_session() {
    tick_times.clear();
    // Takes the place of move_flight_objects, so a tick records its second and that step moves
    // nothing.
    flight().steps.move_objects = note_tick;
  }

  // Types keys once the clock has moved on by seconds (fractions allowed).
  void type_at(double seconds, const std::string& keys) {
    time.clock.at(static_cast<std::int64_t>(seconds * 1000), [this, keys] { line.type(keys); });
  }

  // The seconds of each world tick after the first, which the entry's redraw makes.
  std::vector<std::int32_t> tick_offsets() const {
    std::vector<std::int32_t> offsets;
    offsets.reserve(tick_times.size());
    // With no ticks recorded the body never runs, so front() is not called on an empty vector.
    for (const std::int32_t t : tick_times) offsets.push_back(t - tick_times.front());
    return offsets;
  }
};

// In the second case the command at 13.5 brings its own tick at 13 and restarts the count, so the
// next ones fall at 23 and 33 instead of 20 and 30. END at 35.5 adds no tick, because the loop
// breaks off first.
TEST_F(flight_session, the_world_ticks_once_a_period_between_commands_and_after_each) {
  const struct {
    long threshold;
    double command_at;  // 0: none
    std::vector<std::int32_t> ticks;
  } cases[] = {
      {10, 0, {0, 10, 20, 30}},
      {10, 13.5, {0, 10, 13, 23, 33}},
      {7, 0, {0, 7, 14, 21, 28, 35}},
      {15, 0, {0, 15, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    // A fresh state also puts the default movement step back, so the recording hook has to be set
    // again after it.
    flight() = flight_state{};
    flight().steps.move_objects = note_tick;
    tick_times.clear();
    settings().update_threshold = c.threshold;
    // Moves the clock to a whole second, so that 13.5 really falls in the middle of one. At 12300
    // ms it advances 700; at exactly 12000 the outer remainder turns 1000 into 0.
    time.clock.advance((1000 - time.clock.monotonic_ms() % 1000) % 1000);
    if (c.command_at > 0) type_at(c.command_at, "per 5\r");
    type_at(35.5, "end\r");
    const int waits_before = time.clock.waits();
    run_flight();
    EXPECT_EQ(tick_offsets(), c.ticks);
    // Asleep between ticks and keys: a handful of waits, not a spinning loop.
    EXPECT_LT(time.clock.waits() - waits_before, 3 * static_cast<int>(c.ticks.size()) + 8);
  }
}

// With a period of ten seconds, 85.5 seconds hold eight full periods, which makes two points; a
// third would need twelve.
TEST_F(flight_session, flight_time_pays_a_point_per_four_periods) {
  type_at(85.5, "end\r");
  run_flight();
  load_roster();
  EXPECT_EQ(game().roster.flight_time, 2);
  EXPECT_EQ(flight().clock_timer.accumulated, 0);
}

TEST_F(flight_session, time_away_in_a_sysop_chat_moves_nothing) {
  // The chat is played by moving the clock on 300 seconds. Typed at 3.5, the command therefore
  // ends at 303.5, which is second 303.
  flight().summon_sysop = [] { static_cast<fake_clock&>(door_clock()).advance(300 * 1000); };
  type_at(3.5, "pag sysop\r");
  type_at(320.5, "end\r");
  run_flight();
  // The command's tick right after the chat, then the idle count starts from there.
  const std::vector<std::int32_t> ticks = tick_offsets();
  // An ASSERT, since the lines below index up to ticks[3] and must not run on a shorter list.
  ASSERT_GE(ticks.size(), 4u);
  EXPECT_EQ(ticks[1], 303) << "the redraw after the chat";
  EXPECT_EQ(ticks[2], 303) << "the command's own tick";
  EXPECT_EQ(ticks[3], 313);
}

// The door ends in a child process, through the exit handler a player session installs.
void save_flight() {
  // Has to come before store_roster, as it copies the flying ship into the record that is then
  // written.
  flight_exit_handler();
  store_roster();
}

// The key at 100.5 restarts the inactivity count, and the dropped carrier at 400 seconds ends the
// child should the guard not do so. The count of log lines at the end shows that the guard ended
// both runs.
TEST_F(flight_session, three_minutes_without_a_key_end_an_idle_flight_as_a_hang_up_does) {
  DoorSetup setup{};
  setup.exit_handler = save_flight;
  state().setup = &setup;
  const struct {
    std::int16_t planet;
    std::int32_t hull_points;
  } cases[] = {{0, 300}, {8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.planet);
    game().roster.ship.planet = c.planet;
    // run_flight loads the roster on entry, so a planet changed only in memory would be lost.
    store_roster();
    type_at(100.5, "per 5\r");
    time.clock.at(400 * 1000, [this] { line.drop_carrier(); });
    EXPECT_EXIT(run_flight(), ::testing::ExitedWithCode(0), "");
    // The child's memory is gone when it exits and the parent's clock has not moved; only the
    // files carry the result over, hence the load below.
    EXPECT_EQ(time.clock.slept_ms(), 0) << "the flight ran in the child";
    load_roster();
    EXPECT_EQ(game().roster.ship.hull_points, c.hull_points);
  }
  EXPECT_EQ(occurrences(read_file("Error.log"), "Error: No keyboard activity."), 2);
}

TEST_F(flight_session, a_full_object_table_keeps_the_player_out_of_flight) {
  for (space_object& object : flight().objects) object.free = 0;
  run_flight();
  EXPECT_EQ(line.sent(), "");
  EXPECT_EQ(state().time_warning_handler, nullptr);
  EXPECT_EQ(flight().own_slot, no_own_slot);
}

TEST_F(flight_session, leaving_stores_the_ship_where_it_flies_and_frees_its_entry) {
  type_at(1.5, "end\r");
  run_flight();
  EXPECT_EQ(flight().own_slot, no_own_slot);
  // A fresh table is entirely free and the lowest free entry is taken, so the ship flew in entry
  // 0.
  EXPECT_EQ(flight().objects[0].free, 1);
  EXPECT_EQ(state().time_warning_handler, nullptr);
  load_roster();
  EXPECT_EQ(game().roster.ship.x, planet_x);
  EXPECT_EQ(game().roster.ship.planet, 0);
  EXPECT_EQ(game().roster.deaths, 0);
  EXPECT_NE(line.sent().find("Welcome to the USS Enterprise,"), std::string::npos);
  EXPECT_NE(line.sent().find("In orbit above Planet 0."), std::string::npos);
}

// The exit handler and the time guard reach a flight from outside its loop.
class flight_in_progress : public flight_fixture {
 protected:
  // Does by hand the part of entering that these tests need. The table entry gets an x and fuel
  // that differ from the ship record, so finding them in the record later proves that the entry
  // was copied back.
  flight_in_progress() {
    flight().own_slot = 7;
    own_object() = static_cast<const space_object&>(game().roster.ship);
    own_object().x = 12345;
    own_object().fuel = 4242;
  }
};

TEST_F(flight_in_progress, the_exit_handler_keeps_a_ship_in_orbit_as_it_flies) {
  flight_exit_handler();
  EXPECT_EQ(game().roster.ship.x, 12345);
  EXPECT_EQ(game().roster.ship.fuel, 4242);
  EXPECT_EQ(game().roster.ship.hull_points, 300);
}

TEST_F(flight_in_progress, the_exit_handler_loses_a_ship_away_from_a_planet) {
  // The flight loop sets this flag on each pass while the ship is not in orbit; here no loop runs,
  // so the test sets it.
  game().unauthorized_exit = true;
  flight_exit_handler();
  EXPECT_EQ(game().roster.ship.x, 12345);
  EXPECT_EQ(game().roster.ship.hull_points, 0);
  EXPECT_NE(read_file("Error.log").find("unauthorized exit from flight mode."), std::string::npos);
}

TEST_F(flight_in_progress, the_time_guard_warns_then_destroys_the_ship) {
  flight_time_handler(-3);
  EXPECT_TRUE(flight().time_warning_given);
  EXPECT_NE(line.sent().find(">> Warning, less than 5 minutes <<"), std::string::npos);
  // Any code but -3 destroys the ship, which also counts a death and frees entry 7.
  flight_time_handler(-4);
  load_roster();
  EXPECT_EQ(game().roster.ship.hull_points, 0);
  EXPECT_EQ(game().roster.deaths, 1);
  EXPECT_EQ(game().roster.ship.x, 12345);
  EXPECT_EQ(flight().objects[7].free, 1);
}

// At 14900 on both axes the straight distance is about 21072, outside although each axis alone is
// inside; 10000 on both gives about 14142, inside. The limit itself counts as inside. Shields are
// not reset between cases, so the last one also expects them to come down again.
TEST_F(flight_in_progress, the_perimeter_raises_shields_only_inside_its_straight_range) {
  const struct {
    std::int32_t dx, dy;
    std::uint8_t raised;
  } cases[] = {{14900, 14900, 0}, {10000, 10000, 1}, {15000, 0, 1}, {15001, 0, 0}};
  flight().perimeter = 15000;
  own_object().system = no_system;
  own_object().x = 50000;
  own_object().y = 50000;
  space_object& enemy = flight().objects[0];
  // Copying the player's entry gives the enemy the same system; the foreign owner is what sets it
  // apart.
  enemy = own_object();
  enemy.owner = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    enemy.x = 50000 + c.dx;
    enemy.y = 50000 + c.dy;
    perimeter_check();
    EXPECT_EQ(game().roster.ship.fore_shields, c.raised);
    EXPECT_EQ(game().roster.ship.aft_shields, c.raised);
  }
  enemy.owner = game().current_slot;
  enemy.x = 50000;
  EXPECT_FALSE(enemy_within(15000)) << "the player's own objects are no enemies";
}

}  // namespace
