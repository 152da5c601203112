/*
 * Runs the flight rules through the flight_test fixture, whose player ship starts in orbit of
 * planet 2 of system 3, and compares the resulting objects, reports and stored files with worked
 * values. A table of examples covers single actions; the tests after it cover time, fuel, AutoNav,
 * missiles, probes, the warp check and the loaded system. Time passes only when a test calls step,
 * which advances the fake now and moves the table. An entry built by hand needs its stamp_time set
 * to now, or its first step would cover the whole time since its old stamp.
 */
#include "flight/movement.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "flight/autonav.h"
#include "flight/movement_test_fixture.h"
#include "flight/nav_commands.h"
#include "flight/star_systems.h"
#include "flight/warp.h"

namespace {

// The worked examples of the flight rules, each from its starting state through one action.
struct example {
  const char* name;
  std::function<void(space_object&)> setup;
  // Gets the whole fixture because commands need its context and a step its clock. Expectations on
  // returned values sit here, since check sees just the end state and may be null.
  std::function<void(flight_test&)> act;
  std::function<void(const space_object&, const flight_test&)> check;
};

// GoogleTest finds this overload by argument lookup and prints the name on failure instead of the
// raw bytes of the struct.
void PrintTo(const example& c, std::ostream* out) { *out << c.name; }

// Clears planet together with system, so that the ship is not left in orbit while between the
// stars. Speed, course and lock keep their values.
void in_galaxy(space_object& s, std::int32_t x, std::int32_t y) {
  s.system = no_system;
  s.planet = no_planet;
  s.x = x;
  s.y = y;
}

// The wanted values equal the present ones, so a step neither turns nor accelerates the ship and
// its path can be worked out by hand.
void moving(space_object& s, int course, std::int32_t speed) {
  s.course = static_cast<std::int16_t>(course);
  s.heading = static_cast<std::int16_t>(course);
  s.speed = speed;
  s.target_speed = speed;
}

// heading is the course wanted, course the one flown. A period turns course by at most max_turn
// degrees the shorter way round: from 10 to 350 is 20 degrees anticlockwise, so a limit of 30
// reaches 350, while 15 stops at 10 - 15 = -5, which is 355.
void turning(space_object& s, int wanted, int course, int max_turn) {
  in_galaxy(s, 50000, 50000);
  s.heading = static_cast<std::int16_t>(wanted);
  s.course = static_cast<std::int16_t>(course);
  s.max_turn = static_cast<std::int16_t>(max_turn);
}

// An update period is 10 seconds, counted as 100 tenths in elapsed.
void one_period(flight_test& t) { t.step(10); }

const example examples[] = {
    {"wrap at 99900 plus warp 1",
     [](space_object& s) {
       // At warp 1 a period covers 100 units, so 99900 + 100 reaches the edge of the frame and
       // comes out at 0.
       in_galaxy(s, 99900, 500);
       moving(s, 90, 100);
     },
     one_period, [](const space_object& s, const flight_test&) { EXPECT_EQ(s.x, 0); }},
    {"wanted 350 from 10 with step 30", [](space_object& s) { turning(s, 350, 10, 30); },
     one_period, [](const space_object& s, const flight_test&) { EXPECT_EQ(s.course, 350); }},
    {"wanted 350 from 10 with step 15", [](space_object& s) { turning(s, 350, 10, 15); },
     one_period, [](const space_object& s, const flight_test&) { EXPECT_EQ(s.course, 355); }},
    {"tie from 0 to 180 turns clockwise", [](space_object& s) { turning(s, 180, 0, 90); },
     one_period, [](const space_object& s, const flight_test&) { EXPECT_EQ(s.course, 90); }},
    {"WAR 1 at 0.95 c far from every body",
     [](space_object& s) {
       s.planet = no_planet;
       s.x = 50000;
       s.y = 48000;
       moving(s, 0, 950);
     },
     [](flight_test& t) { EXPECT_EQ(command_war(t.context(), "1"), no_command_error); },
     [](const space_object& s, const flight_test& t) {
       EXPECT_EQ(s.system, no_system);
       EXPECT_EQ(s.x, game().stars[3].x);
       EXPECT_EQ(s.y, game().stars[3].y);
       // Sublight speed counts thousandths of c and warp speed hundredths of a warp factor, so
       // leaving the system turns 950 into 95.
       EXPECT_EQ(s.speed, 95);
       EXPECT_EQ(s.target_speed, 95);
       EXPECT_EQ(t.events.last_lines(), std::vector<std::string>{" Leaving system."});
     }},
    {"WAR 0.5 leaves orbit", [](space_object&) {},
     [](flight_test& t) { EXPECT_EQ(command_war(t.context(), "0.5"), no_command_error); },
     [](const space_object& s, const flight_test&) {
       EXPECT_EQ(s.target_speed, 500);
       EXPECT_EQ(s.planet, no_planet);
     }},
    {"WAR 0 keeps the orbit", [](space_object&) {},
     [](flight_test& t) { EXPECT_EQ(command_war(t.context(), "0"), no_command_error); },
     [](const space_object& s, const flight_test&) {
       EXPECT_EQ(s.target_speed, 0);
       EXPECT_EQ(s.planet, 2);
     }},
    {"AutoNav 10 units from coordinates",
     [](space_object& s) {
       in_galaxy(s, 20000, 20000);
       s.nav_target_x = 20010;
       s.nav_target_y = 20000;
     },
     [](flight_test& t) { EXPECT_EQ(autonav_target_speed(t.own()), 10); }, nullptr},
    {"AutoNav 10 units from a star",
     [](space_object& s) {
       in_galaxy(s, 20000, 20000);
       s.nav_target_x = 20010;
       s.nav_target_y = 20000;
       // The same 10 units yield 100 here instead of 10: with a star as target the speed does not
       // drop to the distance left.
       s.nav_target_system = 7;
     },
     [](flight_test& t) { EXPECT_EQ(autonav_target_speed(t.own()), 100); }, nullptr},
    {"arrival at a star with course 90",
     [](space_object& s) {
       const star_position star = game().stars[3];
       // 60 units short with 100 to cover: the ship would fly past the star, so the arrival must
       // be recognised within the step.
       in_galaxy(s, star.x - 60, star.y);
       moving(s, 90, 100);
       s.nav_lock = 1;
       s.nav_target_x = star.x;
       s.nav_target_y = star.y;
       s.nav_target_system = 3;
     },
     one_period,
     [](const space_object& s, const flight_test& t) {
       // West of the star, beyond the outermost orbit of 400: 2 x 400 + 1000 units out.
       EXPECT_EQ(s.system, 3);
       // Flying east at 90, the ship comes in on the opposite side, at 90 + 180 = 270. The sine
       // there is about -100 in hundredths, which puts x near 50000 - 1800 = 48200.
       EXPECT_EQ(s.x, 50000 + 1800 * game().angles.sine[270] / 100);
       EXPECT_LT(s.x, 50000 - 1700);
       EXPECT_EQ(s.y, 50000);
       EXPECT_EQ(s.speed, 990);
       EXPECT_EQ(s.target_speed, 990);
       EXPECT_EQ(s.nav_lock, 0);
       EXPECT_EQ(t.events.last_lines(),
                 (std::vector<std::string>{" Arrived at Star 3.", " Entering system."}));
       // Read back from the roster file, which proves that the arrival was saved and not just held
       // in memory.
       const roster_record stored = flight_test::stored_player();
       EXPECT_EQ(stored.explored[3], 1);
       EXPECT_EQ(stored.ship.system, 3);
       EXPECT_EQ(stored.ship.x, s.x);
       EXPECT_EQ(stored.ship.y, s.y);
       EXPECT_EQ(t.events.shares, 1);
       EXPECT_EQ(game().system.number, 3);
     }},
    {"NAV PL 9 inside a system", [](space_object& s) { s.nav_lock = 1; },
     [](flight_test& t) {
       EXPECT_EQ(command_nav(t.context(), letter_targets{}, "PL", "9"),
                 flight_error::no_such_planet);
     },
     [](const space_object& s, const flight_test& t) {
       EXPECT_EQ(s.nav_lock, 0);
       EXPECT_TRUE(t.events.reports.empty());
     }},
};

class worked_example : public flight_test, public ::testing::WithParamInterface<example> {};

TEST_P(worked_example, EndsAsTheRulesSay) {
  const example& e = GetParam();
  e.setup(own());
  e.act(*this);
  if (e.check) e.check(own(), *this);
}

INSTANTIATE_TEST_SUITE_P(Flight, worked_example, ::testing::ValuesIn(examples),
                         [](const ::testing::TestParamInfo<example>& param) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "WAR 0.5 leaves orbit" becomes WAR_0_5_leaves_orbit. Names must
                           // still differ after that.
                           std::string name;
                           for (const char c : std::string(param.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace

namespace {

using movement = flight_test;

// 25 seconds count as 250 tenths in one go. Fuel falls by 250 x 800 / 19200 = 10 in whole numbers,
// leaving 499990. A second step with no time passed must move nothing.
TEST_F(movement, OneStepCoversTheWholeTimeSinceTheObjectsStamp) {
  in_galaxy(own(), 20000, 20000);
  moving(own(), 90, 100);
  step(25);
  EXPECT_EQ(own().elapsed, 250);
  EXPECT_EQ(own().stamp_time, now);
  EXPECT_EQ(own().x, 20000 + 250 * game().angles.sine[90] / 100);
  EXPECT_EQ(own().fuel, 500000 - 250 * 800 / 19200);
  const space_object before = own();
  step(0);
  EXPECT_EQ(own().elapsed, 0);
  EXPECT_EQ(own().x, before.x);
  EXPECT_EQ(own().stamp_time, before.stamp_time);
}

TEST_F(movement, AClockSetBackNeitherMovesNorRefuelsAnything) {
  in_galaxy(own(), 20000, 20000);
  moving(own(), 90, 100);
  // The stamp follows the clock back. If it kept the later time, the ship would stand still until
  // the clock had caught up.
  step(-30);
  EXPECT_EQ(own().x, 20000);
  EXPECT_EQ(own().fuel, 500000);
  EXPECT_EQ(own().stamp_time, now);
  step(10);
  EXPECT_EQ(own().elapsed, 100);
}

TEST_F(movement, AShipOutOfFuelSlowsAndDoesNotMove) {
  own().planet = no_planet;
  moving(own(), 0, 500);
  // One unit cannot pay for the period, which costs 100 x 800 / 19200 = 4. The fuel stays as it is
  // instead of going below zero, and the speed falls by 400, then by the remaining 100.
  own().fuel = 1;
  const std::int32_t y = own().y;
  step(10);
  EXPECT_EQ(own().y, y);
  EXPECT_EQ(own().target_speed, 0);
  EXPECT_EQ(own().speed, 100);
  EXPECT_EQ(own().fuel, 1);
  step(10);
  EXPECT_EQ(own().speed, 0);
}

TEST_F(movement, FreeEntriesStayUntouched) {
  objects[3].stamp_time = 5;
  step(10);
  EXPECT_EQ(objects[3].stamp_time, 5);
  EXPECT_EQ(objects[3].elapsed, 0);
}

// Steps at most periods update periods until the ship's AutoNav lets go.
int fly_until_arrival(flight_test& t, int periods) {
  for (int i = 1; i <= periods; ++i) {
    t.step(10);
    // Periods count from 1, so callers test for a value above 0. A lock dropped for another reason
    // would count too, so they must also check where the ship ended.
    if (t.own().nav_lock == 0) return i;
  }
  return -1;
}

// From planet 2 at x 50700 to planet 0 at 50300, 400 units west. The command itself breaks the
// orbit, before time passes; the arrival must then set position and speeds exactly.
TEST_F(movement, AutoNavFromOrbitToAnotherPlanetEndsInItsOrbit) {
  ASSERT_EQ(command_nav(context(), letter_targets{}, "pl", "0"), no_command_error);
  EXPECT_EQ(own().planet, no_planet);
  EXPECT_GT(fly_until_arrival(*this, 50), 0);
  EXPECT_EQ(own().planet, 0);
  EXPECT_EQ(own().x, planet_of(0).x);
  EXPECT_EQ(own().y, planet_of(0).y);
  EXPECT_EQ(own().speed, 0);
  EXPECT_EQ(own().target_speed, 0);
  EXPECT_EQ(events.last_lines(),
            (std::vector<std::string>{" Arrived at Planet 0.", " Orbiting planet."}));
  EXPECT_EQ(events.reports.back().colour, 6);
}

TEST_F(movement, AutoNavToAStarFliesOutOfTheSystemAcrossTheGalaxyAndIn) {
  ASSERT_EQ(command_nav(context(), letter_targets{}, "S", "5"), no_command_error);
  EXPECT_EQ(own().leaving_system, 1);
  int periods = 0;
  while (own().system == 3 && periods++ < 50) step(10);
  ASSERT_EQ(own().system, no_system);
  EXPECT_EQ(events.last_lines(), std::vector<std::string>{" Leaving system."});
  // Leaving the system must keep the lock, or the ship would drift in the galaxy with no target.
  EXPECT_EQ(own().nav_lock, 1);
  EXPECT_GT(fly_until_arrival(*this, 200), 0);
  EXPECT_EQ(own().system, 5);
  EXPECT_EQ(own().speed, 990);
  EXPECT_EQ(stored_player().explored[5], 1);
}

TEST_F(movement, ArrivalAtCoordinatesStopsThereAndSaysWhere) {
  in_galaxy(own(), 30000, 30000);
  own().nav_lock = 1;
  own().nav_target_x = 30040;
  own().nav_target_y = 30020;
  // The ship is put on the exact point, while the message shows cells of 100 units: 30040 and
  // 30020 both give 300.
  step(10);
  EXPECT_EQ(own().x, 30040);
  EXPECT_EQ(own().y, 30020);
  EXPECT_EQ(own().speed, 0);
  EXPECT_EQ(own().nav_lock, 0);
  EXPECT_EQ(events.last_lines(), std::vector<std::string>{" Arrived at coordinates 300,300"});
}

// Builds a live missile (type 2) or probe (type 5) between the stars, locked on a point 5000 units
// east, too far for one period at a limit of 2000. stamp_time is left to the caller.
space_object small_object_of(std::int16_t type, std::int16_t owner, std::int16_t count) {
  space_object o;
  o.object_type = type;
  o.owner = owner;
  o.object_count = count;
  o.system = no_system;
  o.x = 40000;
  o.y = 40000;
  o.nav_lock = 1;
  o.nav_target_x = 45000;
  o.nav_target_y = 40000;
  o.nav_target_system = no_system;
  o.max_warp = 2000;
  o.max_turn = 150;
  o.acceleration = 500;
  o.engine_power = 2000;
  o.fuel = 5000;
  o.target_speed = 2000;
  return o;
}

// target_found is the answer the recorded events give to track_target, fuel 0 makes the object run
// dry, and empty lines mean that no report may appear.
struct loss_case {
  const char* name;
  std::int16_t type;
  std::int16_t owner;
  std::int16_t count;
  bool target_found;
  std::int32_t fuel;
  std::vector<std::string> lines;
  int colour;
};

void PrintTo(const loss_case& c, std::ostream* out) { *out << c.name; }

class small_object_loss : public flight_test, public ::testing::WithParamInterface<loss_case> {};

// The target is out of reach, so the entry is freed by losing either its target or its fuel. An
// owner other than the player, such as 900, loses it without a message.
TEST_P(small_object_loss, FreesTheEntryAndTellsOnlyTheOwner) {
  const loss_case& c = GetParam();
  objects[2] = small_object_of(c.type, c.owner, c.count);
  objects[2].stamp_time = now;
  objects[2].fuel = c.fuel;
  events.target_found = c.target_found;
  step(10);
  EXPECT_EQ(objects[2].free, 1);
  if (c.lines.empty()) {
    EXPECT_TRUE(events.reports.empty());
  } else {
    ASSERT_EQ(events.reports.size(), 1U);
    EXPECT_EQ(events.reports[0].lines, c.lines);
    EXPECT_EQ(events.reports[0].colour, c.colour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, small_object_loss,
    ::testing::Values(
        loss_case{"lost",
                  2,
                  flight_test::player_slot,
                  1,
                  false,
                  5000,
                  {"One of your missiles has lost", "its target and self-destructs."},
                  6},
        loss_case{"pair_lost",
                  2,
                  flight_test::player_slot,
                  2,
                  false,
                  5000,
                  {"A pair of your missiles have lost", "their target and self-destruct."},
                  6},
        loss_case{"enemy_lost", 2, 900, 1, false, 5000, {}, 0},
        loss_case{"dry",
                  2,
                  flight_test::player_slot,
                  1,
                  true,
                  0,
                  {"\a>> Your missile has run out of <<", ">> fuel and self-destructed.   <<"},
                  1},
        loss_case{"pair_dry",
                  2,
                  flight_test::player_slot,
                  2,
                  true,
                  0,
                  {"\a>> A pair of your missiles  <<", ">> have run out of fuel and <<",
                   ">> self-destructed.         <<"},
                  1},
        loss_case{"probe_dry",
                  5,
                  flight_test::player_slot,
                  0,
                  true,
                  0,
                  {"\a>> One of your probes has <<", ">> run out of fuel and    <<",
                   ">> self-destructed.       <<"},
                  1}),
    [](const ::testing::TestParamInfo<loss_case>& param) { return std::string(param.param.name); });

TEST_F(movement, AMissileAtItsTargetHitsAndIsFreed) {
  objects[2] = small_object_of(2, flight_test::player_slot, 1);
  objects[2].stamp_time = now;
  objects[2].nav_target_x = 40100;
  step(10);
  EXPECT_EQ(events.hits, 1);
  EXPECT_EQ(objects[2].free, 1);
}

TEST_F(movement, AMissileChasingIntoAnotherSystemEntersItAtTheEdge) {
  const star_position star = game().stars[4];
  objects[2] = small_object_of(2, 900, 1);
  objects[2].stamp_time = now;
  objects[2].x = star.x;
  objects[2].y = star.y - 100;
  objects[2].nav_target_x = star.x;
  objects[2].nav_target_y = star.y;
  // With a system as target, reaching the star means following the target inside, so no hit is
  // counted yet.
  objects[2].nav_target_system = 4;
  step(10);
  EXPECT_EQ(events.hits, 0);
  EXPECT_EQ(objects[2].system, 4);
  // It came down from the north, so it enters north of the star, 2 x 400 + 500 units out.
  EXPECT_EQ(objects[2].y,
            50000 - 1300 * game().angles.cosine[(objects[2].course + 180) % 360] / 100);
  // A half turn may take more than one period at max_turn 150, so the edge is worked out from the
  // course held. A course of 150, for example, gives 1300 x cos 30, about 1126 units north.
  EXPECT_LT(objects[2].y, 50000 - 1000);
  // The player's own system is the loaded one again.
  EXPECT_EQ(game().system.number, 3);
}

TEST_F(movement, AProbeLeavesTheSystemThenReportsAtItsStar) {
  const star_position star = game().stars[1];
  objects[2] = small_object_of(5, flight_test::player_slot, 0);
  objects[2].stamp_time = now;
  objects[2].system = 3;
  objects[2].x = 50000;
  objects[2].y = 47000;
  objects[2].speed = 990;
  objects[2].nav_target_x = star.x;
  objects[2].nav_target_y = star.y;
  objects[2].nav_target_system = 1;
  step(10);
  EXPECT_EQ(objects[2].system, no_system);
  // The bound keeps the test from hanging should the probe not arrive.
  for (int i = 0; i < 100 && objects[2].free == 0; ++i) step(10);
  EXPECT_EQ(objects[2].free, 1);
  EXPECT_EQ(events.last_lines(),
            (std::vector<std::string>{" Probe to Star 1 has", " transmitted a report."}));
  EXPECT_EQ(stored_player().explored[1], 1);
  EXPECT_EQ(events.shares, 1);
}

TEST_F(movement, AnotherShipsWarpCheckBringsBackOnlyAPlayerSystemThatExists) {
  objects[2] = new_ship();
  objects[2].owner = 100;
  objects[2].system = 4;
  objects[2].x = 50000;
  objects[2].y = 47000;
  moving(objects[2], 0, 950);
  objects[2].nav_lock = 1;
  objects[2].leaving_system = 1;
  // The player is between the stars while the other ship's warp check needs the planets of system
  // 4, which replaces system 3 as the loaded one.
  in_galaxy(own(), 20000, 20000);
  step(10);
  EXPECT_EQ(objects[2].system, no_system);
  // Interstellar space has no record; the borrowed one stays loaded.
  EXPECT_EQ(game().system.number, 4);

  // The first departure changed these fields, so they are set back for a second one, now with the
  // player in system 3.
  objects[2].system = 4;
  objects[2].x = 50000;
  objects[2].y = 47000;
  objects[2].leaving_system = 1;
  objects[2].speed = 950;
  own() = new_ship();
  own().stamp_time = now;
  step(10);
  EXPECT_EQ(objects[2].system, no_system);
  EXPECT_EQ(game().system.number, 3);
}

struct warp_check {
  const char* name;
  std::int16_t type;
  std::int32_t x, y, speed;
  bool clear;
};

TEST_F(movement, ClearForWarpKeepsAwayFromTheStarAndThePlanets) {
  // Planet 3 lies at (50900, 50000).
  const warp_check cases[] = {
      {"far from all", 1, 50000, 47000, 900, true},
      {"too slow", 1, 50000, 47000, 899, false},
      {"near the star", 1, 51000, 51000, 990, false},
      {"ship near a planet", 1, 51800, 50900, 990, false},
      {"missile is smaller", 2, 51800, 50900, 990, true},
      {"missile near a planet", 2, 51300, 50400, 990, false},
  };
  // The point (51800, 50900) lies 900 units east and 900 south of planet 3: too near for a ship,
  // far enough for a missile, which is refused at 400 and 400.
  for (const warp_check& c : cases) {
    space_object o = new_ship();
    o.object_type = c.type;
    o.x = c.x;
    o.y = c.y;
    o.speed = c.speed;
    EXPECT_EQ(clear_for_warp(context(), o), c.clear) << c.name;
  }
  // Warp is entered from inside a system, so an object already between the stars gets false at any
  // speed.
  space_object galaxy = new_ship();
  in_galaxy(galaxy, 100, 100);
  galaxy.speed = 990;
  EXPECT_FALSE(clear_for_warp(context(), galaxy));
}

// Only the galaxy build writes the planet file, so a flight reads each system once and goes on
// with what it read, however often other objects borrow it.
TEST_F(movement, AFlightReadsEachSystemOnceForEveryBorrow) {
  system_records systems;
  const movement_context flying{objects, 0, now, &events, &systems};
  space_object near_planet = new_ship();
  near_planet.system = 4;
  near_planet.planet = no_planet;
  near_planet.x = 51800;
  near_planet.y = 50900;
  near_planet.speed = 990;
  // Must come before the file is rewritten, as this check makes the flight read system 4.
  ASSERT_FALSE(clear_for_warp(flying, near_planet));
  ASSERT_EQ(game().system.number, 3);
  std::string without_planets;
  for (int n = 0; n < system_count; ++n) {
    star_system s;
    s.number = static_cast<std::int16_t>(n);
    const auto record = encode(s);
    without_planets.append(record.begin(), record.end());
  }
  // From here on the file holds no planets. Reading it again would make the ship clear for warp,
  // so false below shows that the kept record was used.
  write_file("VLPlanet.DAT", without_planets);
  EXPECT_FALSE(clear_for_warp(flying, near_planet));
  EXPECT_EQ(game().system.number, 3);
  EXPECT_EQ(game().system.planets[3].x, planet_of(3).x);
}

}  // namespace
