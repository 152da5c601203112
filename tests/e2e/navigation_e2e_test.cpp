/*
 * Flies a pilot through the nav command in a running game and checks each flight twice, on the
 * screen while it happens and in the roster file after the process has ended. Both tests start in
 * orbit of planet 0; one heads for a neighbouring planet, the other for another star. The roster
 * is read after the exit has been waited for, so the checks see what the finished game left
 * behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/flight_pilot.h"
#include "tests/e2e/game_dir.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

TEST(Navigation, FromOrbitAtTheHomeWorldNavToAPlanetMovesThereAndOrbitsIt) {
  game_dir dir;
  auto s = pilot_in_orbit(dir);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  ASSERT_TRUE(s->wait_for_text("510")) << s->dump();

  // A system record has planet slots 0 to 7, so 9 cannot name one.
  command(*s, "nav pl 9");
  ASSERT_TRUE(s->wait_for_text(">> No such planet <<")) << s->dump();

  command(*s, "nav pl 1");
  ASSERT_TRUE(s->wait_for_text(" Navigation lock on Planet 1 at")) << s->dump();
  // Stored coordinates are shown divided by 100: home_world_x 51000 reads 510, the target 514.
  // Those 400 units make 2.00 AU at 200 units per AU, and heading 090 points along rising X.
  EXPECT_TRUE(s->wait_for_text(" coordinates 514,490.")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("    Distance:    2.00 AU")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("    Heading :     090")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("<NAV ON>")) << s->dump();

  // Under way: the X field passes between the two planets before the ship arrives.
  ASSERT_TRUE(s->console().wait_until(
      [&] { return s->console().row_text(1).find("513") != std::string::npos; }, 20s))
      << s->dump();
  ASSERT_TRUE(s->wait_for_text(" Arrived at Planet 1.", 20s)) << s->dump();
  EXPECT_TRUE(s->wait_for_text(" Orbiting planet.")) << s->dump();
  EXPECT_TRUE(s->console().wait_until([&] {
    return s->console().row_text(1).find("514") != std::string::npos;
  })) << s->dump();

  command(*s, "end");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
  const roster_view stored = roster_slot(dir, 0);
  EXPECT_EQ(stored.ship_system, 0);
  EXPECT_EQ(stored.ship_planet, 1);
  EXPECT_EQ(stored.ship_x, neighbour_x);
  EXPECT_EQ(stored.ship_y, home_world_y);
}

// Every star of the small world lies at the galaxy's origin, so the ship that leaves its system
// already stands at the next star and enters it on the following step.
TEST(Navigation, NavToAnotherStarFliesOutOfTheSystemIntoWarpAndEntersTheStarsSystem) {
  game_dir dir;
  auto s = pilot_in_orbit(dir);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  command(*s, "nav s 1");
  ASSERT_TRUE(s->wait_for_text(" Navigation lock on Star 1 at")) << s->dump();
  EXPECT_TRUE(s->wait_for_text(" coordinates 0,0.")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("    Distance:    0.00 ly")) << s->dump();
  ASSERT_TRUE(s->wait_for_text(" Leaving system.", 40s)) << s->dump();
  ASSERT_TRUE(s->wait_for_text(" Arrived at Star 1.", 20s)) << s->dump();
  EXPECT_TRUE(s->wait_for_text(" Entering system.")) << s->dump();
  ASSERT_TRUE(s->wait_for_text("<Star System   1>")) << s->dump();
  // Hanging up must also end the process with code 0 and keep the new system, without the menu
  // exit used in the test above.
  s->hang_up();
  EXPECT_EQ(s->wait_exit(10s), 0);
  EXPECT_EQ(roster_slot(dir, 0).ship_system, 1);
}

}  // namespace
}  // namespace e2e
