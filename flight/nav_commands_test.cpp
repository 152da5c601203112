/*
 * Calls the three helm commands directly on the flight_test fixture and checks the returned error,
 * the ship's fields and the recorded reports. The ship starts at rest in orbit of planet 2 of
 * system 3, and tests that need open space move it with in_galaxy. No test here calls step: WAR
 * and HEA run the movement themselves, so time passes just where a test advances now by hand.
 */
#include "flight/nav_commands.h"

#include <gtest/gtest.h>

#include "flight/errors.h"
#include "flight/movement_test_fixture.h"
#include "flight/navigation.h"
#include "flight/report_line.h"

namespace {

using nav_commands = flight_test;

// Both fields are cleared because the commands choose their units and their refusals by whether
// the ship is in a system.
void in_galaxy(space_object& s, std::int32_t x, std::int32_t y) {
  s.system = no_system;
  s.planet = no_planet;
  s.x = x;
  s.y = y;
}

TEST_F(nav_commands, WarRefusesWhatIsNoWarpFactorAndChangesNothing) {
  own().nav_lock = 1;
  // The limit is max_warp 800: 8.01 gives 801 and is refused, while 8 below gives exactly 800 and
  // is accepted. Refusal must come before the lock is released.
  for (const char* word : {"-1", "8.01", "-0.5", "9e0"}) {
    EXPECT_EQ(command_war(context(), word), flight_error::bad_warp) << word;
    EXPECT_EQ(own().target_speed, 0) << word;
    EXPECT_EQ(own().nav_lock, 1) << word;
  }
  EXPECT_EQ(command_war(context(), "8"), no_command_error);
  EXPECT_EQ(own().nav_lock, 0);
}

TEST_F(nav_commands, WarInTheGalaxySetsTheTargetInWarpHundredths) {
  in_galaxy(own(), 30000, 30000);
  own().nav_lock = 1;
  EXPECT_EQ(command_war(context(), "5.5"), no_command_error);
  // Inside a system the same 5.5 would be an attempt to enter warp and leave the target speed
  // alone.
  EXPECT_EQ(own().target_speed, 550);
  EXPECT_EQ(own().nav_lock, 0);
}

TEST_F(nav_commands, WarIntoWarpIsRefusedWhenTooSlowOrTooNearABody) {
  // Only the orbit is cleared; the ship stays at planet 2, 700 units from the star. No time
  // passes, so the speeds set by hand reach the check unchanged: 899 is one below the limit, 950
  // passes it and fails on the distance.
  own().planet = no_planet;
  own().speed = 899;
  EXPECT_EQ(command_war(context(), "2"), no_command_error);
  EXPECT_EQ(events.last_lines(), (std::vector<std::string>{" \aThe ship must be at Sublight 0.90",
                                                           " or better to enter Warp."}));
  EXPECT_EQ(events.reports.back().colour, 1);
  own().speed = 950;
  EXPECT_EQ(command_war(context(), "2"), no_command_error);
  EXPECT_EQ(events.last_lines(), (std::vector<std::string>{" \aThe ship would be destroyed by",
                                                           " attempting to enter Warp when",
                                                           " within 5 AU of a planet or star."}));
  EXPECT_EQ(own().system, 3);
}

TEST_F(nav_commands, WarAndHeaFirstBringTheWorldUpToNow) {
  in_galaxy(own(), 30000, 30000);
  own().speed = 100;
  own().target_speed = 100;
  now += 10;
  EXPECT_EQ(command_hea(context(), "90"), no_command_error);
  // The 10 seconds before the command are flown on the old heading 0, which is 100 units north,
  // towards smaller y. Setting the heading first would bend that stretch.
  EXPECT_EQ(own().y, 30000 - 100);
  EXPECT_EQ(own().heading, 90);
  now += 10;
  EXPECT_EQ(command_war(context(), "0"), no_command_error);
  // Just the 10 seconds since HEA, because its own movement step had already stamped the ship.
  EXPECT_EQ(own().elapsed, 100);
}

TEST_F(nav_commands, HeaTakesOnlyACompassHeading) {
  own().nav_lock = 1;
  EXPECT_EQ(command_hea(context(), "360"), flight_error::bad_heading);
  EXPECT_EQ(command_hea(context(), "-1"), flight_error::bad_heading);
  // A number too long for the integer type must be refused like 360, and must not wrap into the
  // valid range.
  EXPECT_EQ(command_hea(context(), "99999999999999999999"), flight_error::bad_heading);
  EXPECT_EQ(own().nav_lock, 1);
  EXPECT_EQ(command_hea(context(), "359"), no_command_error);
  EXPECT_EQ(own().heading, 359);
  EXPECT_EQ(own().nav_lock, 0);
}

TEST_F(nav_commands, NavToCoordinatesConfirmsDistanceAndHeading) {
  in_galaxy(own(), 30000, 30000);
  // 300 units east and 400 north make a distance of 500, shown as 5.00 ly.
  ASSERT_EQ(command_nav(context(), letter_targets{}, "303", "296"), no_command_error);
  EXPECT_EQ(own().nav_target_x, 30300);
  EXPECT_EQ(own().nav_target_y, 29600);
  EXPECT_EQ(own().nav_target_system, no_system);
  EXPECT_EQ(own().nav_lock, 1);
  EXPECT_EQ(
      events.last_lines(),
      (std::vector<std::string>{" Navigation lock on 303,296.", "    Distance:    5.00 ly",
                                report_line("    Heading :     %03d",
                                            bearing(game().angles, 30300, 29600, 30000, 30000))}));
  EXPECT_EQ(events.reports.back().colour, 6);
}

TEST_F(nav_commands, NavCoordinatesOutsideTheFrameAreNoDestination) {
  for (const auto& [x, y] : {std::pair{"1000", "5"}, {"5", "1000"}, {"-1", "5"}, {"5", "-3"}}) {
    // Set again in each round, to show that every refusal releases the lock.
    own().nav_lock = 1;
    EXPECT_EQ(command_nav(context(), letter_targets{}, x, y), flight_error::no_destination)
        << x << " " << y;
    EXPECT_EQ(own().nav_lock, 0);
  }
  EXPECT_EQ(command_nav(context(), letter_targets{}, "999", "999"), no_command_error);
  // 999 is the last cell, and typed coordinates mean its corner, 999 x 100 = 99900, without the 50
  // added for a letter.
  EXPECT_EQ(own().nav_target_x, 99900);
}

TEST_F(nav_commands, NavToAPlanetFromOrbitLeavesOrbitOnTheBearing) {
  // The first two letters decide, so the whole word works like "pl". Planet 3 lies 200 units due
  // east of planet 2, which gives 1.00 AU and bearing 90.
  ASSERT_EQ(command_nav(context(), letter_targets{}, "PLANET", "3"), no_command_error);
  const planet_entry target = planet_of(3);
  EXPECT_EQ(own().nav_target_system, 3);
  EXPECT_EQ(own().planet, no_planet);
  EXPECT_EQ(own().heading, 90);
  EXPECT_EQ(own().course, 90);
  EXPECT_EQ(
      events.last_lines(),
      (std::vector<std::string>{" Navigation lock on Planet 3 at",
                                report_line(" coordinates %d,%d.", target.x / 100, target.y / 100),
                                "    Distance:    1.00 AU", "    Heading :     090"}));
}

TEST_F(nav_commands, NavToAMissingPlanetOrFromTheGalaxyIsNoSuchPlanet) {
  // Number 4 is within range, but the fixture marks that planet as missing.
  EXPECT_EQ(command_nav(context(), letter_targets{}, "pl", "4"), flight_error::no_such_planet);
  EXPECT_EQ(command_nav(context(), letter_targets{}, "pl", "-1"), flight_error::no_such_planet);
  in_galaxy(own(), 100, 100);
  EXPECT_EQ(command_nav(context(), letter_targets{}, "pl", "1"), flight_error::no_such_planet);
  EXPECT_TRUE(events.reports.empty());
}

TEST_F(nav_commands, NavOffNeedsAutoNavOn) {
  EXPECT_EQ(command_nav(context(), letter_targets{}, "of", ""), flight_error::autonav_not_on);
  own().nav_lock = 1;
  // Switching off succeeds silently: with the lock gone there is no target to confirm.
  EXPECT_EQ(command_nav(context(), letter_targets{}, "OFF", ""), no_command_error);
  EXPECT_EQ(own().nav_lock, 0);
  EXPECT_TRUE(events.reports.empty());
}

TEST_F(nav_commands, NavToAStarFromASystemLeavesItAndMeasuresFromItsStar) {
  // The refusal leaves the orbit alone, so the next command still starts from planet 2.
  EXPECT_EQ(command_nav(context(), letter_targets{}, "S", "1000"), flight_error::bad_star);
  ASSERT_EQ(command_nav(context(), letter_targets{}, "s", "5"), no_command_error);
  const star_position from = game().stars[3];
  const star_position to = game().stars[5];
  EXPECT_EQ(own().leaving_system, 1);
  EXPECT_EQ(own().nav_target_system, 5);
  EXPECT_EQ(own().nav_target_x, to.x);
  // Measured between the two stars, 180 units east and 120 south, about 216 units or 2.16 ly. The
  // ship's own position is in the system's frame and would give nonsense here.
  const std::int32_t d = distance(from.x, from.y, to.x, to.y);
  const int heading = bearing(game().angles, to.x, to.y, from.x, from.y);
  EXPECT_EQ(events.last_lines(),
            (std::vector<std::string>{" Navigation lock on Star 5 at",
                                      report_line(" coordinates %d,%d.", to.x / 100, to.y / 100),
                                      report_line("    Distance: %7.2f ly", d * 0.01),
                                      report_line("    Heading :     %03d", heading)}));
  EXPECT_EQ(own().heading, heading);
}

TEST_F(nav_commands, NavToTheCurrentSystemsStarAimsAtItsCentre) {
  // Left over as if from an earlier lock on another star; the new lock must clear it, or the ship
  // would head out of the system.
  own().leaving_system = 1;
  ASSERT_EQ(command_nav(context(), letter_targets{}, "S", "3"), no_command_error);
  EXPECT_EQ(own().nav_target_x, 50000);
  EXPECT_EQ(own().nav_target_y, 50000);
  EXPECT_EQ(own().nav_target_system, no_system);
  EXPECT_EQ(own().leaving_system, 0);
}

TEST_F(nav_commands, NavToALetterAimsAtTheCentreOfItsCell) {
  letter_targets letters;
  letters[0] = {4, 1, 503, 500};     // A: planet 1
  letters[15] = {3, 3, 500, 500};    // P: the system's star
  letters[14] = {1, 900, 510, 490};  // O: a ship
  ASSERT_EQ(command_nav(context(), letters, "a", ""), no_command_error);
  EXPECT_EQ(own().nav_target_x, 50350);
  EXPECT_EQ(own().nav_target_y, 50050);
  EXPECT_EQ(own().nav_target_system, 1);
  ASSERT_EQ(command_nav(context(), letters, "P", ""), no_command_error);
  // The star's id 3 is dropped because the ship is already in that system, leaving a plain point.
  EXPECT_EQ(own().nav_target_system, no_system);
  ASSERT_EQ(command_nav(context(), letters, "O", ""), no_command_error);
  EXPECT_EQ(own().nav_target_x, 51050);
  // The id 900 belongs to a ship and must not be taken for a system number.
  EXPECT_EQ(own().nav_target_system, no_system);
  // Q was not filled in, so its type is 0, which means that nothing is shown there.
  EXPECT_EQ(command_nav(context(), letters, "Q", ""), flight_error::no_destination);
  EXPECT_EQ(own().nav_lock, 0);

  in_galaxy(own(), 30000, 30000);
  // Between the stars the same type keeps its id, so AutoNav can enter system 42 on arrival.
  letters[1] = {3, 42, 301, 302};  // B: star 42
  ASSERT_EQ(command_nav(context(), letters, "B", ""), no_command_error);
  EXPECT_EQ(own().nav_target_system, 42);
  EXPECT_EQ(events.last_lines()[0], " Navigation lock on Star 42 at");
}

}  // namespace
