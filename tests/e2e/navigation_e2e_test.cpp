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
  auto s = pilot_in_orbit(dir, true);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  ASSERT_TRUE(s->wait_for_text("510")) << s->dump();
  ASSERT_TRUE(s->hold_clock()) << s->dump();

  command(*s, "nav pl 9");
  ASSERT_TRUE(s->wait_for_text(">> No such planet <<")) << s->dump();

  command(*s, "nav pl 1");
  ASSERT_TRUE(s->wait_for_text(" Navigation lock on Planet 1 at")) << s->dump();
  EXPECT_TRUE(s->wait_for_text(" coordinates 514,490.")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("    Distance:    2.00 AU")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("    Heading :     090")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("<NAV ON>")) << s->dump();

  // One update period under way the X field stands between the two planets; the next brings
  // the ship there.
  ASSERT_TRUE(s->advance_clock(5s)) << s->dump();
  EXPECT_EQ(s->row_text(1).substr(3, 3), "513") << s->dump();
  EXPECT_FALSE(s->console().contains(" Arrived at Planet 1.")) << s->dump();
  ASSERT_TRUE(s->advance_clock(5s)) << s->dump();
  EXPECT_TRUE(s->console().contains(" Arrived at Planet 1.")) << s->dump();
  EXPECT_TRUE(s->console().contains(" Orbiting planet.")) << s->dump();
  EXPECT_EQ(s->row_text(1).substr(3, 3), "514") << s->dump();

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
  auto s = pilot_in_orbit(dir, true);
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  ASSERT_TRUE(s->hold_clock()) << s->dump();
  command(*s, "nav s 1");
  ASSERT_TRUE(s->wait_for_text(" Navigation lock on Star 1 at")) << s->dump();
  EXPECT_TRUE(s->wait_for_text(" coordinates 0,0.")) << s->dump();
  EXPECT_TRUE(s->wait_for_text("    Distance:    0.00 ly")) << s->dump();
  // Two update periods climbing out of the system, the third at its edge, the fourth at the star.
  for (int period = 1; period <= 2; ++period) {
    ASSERT_TRUE(s->advance_clock(5s)) << s->dump();
    EXPECT_FALSE(s->console().contains(" Leaving system.")) << period << s->dump();
  }
  ASSERT_TRUE(s->advance_clock(5s)) << s->dump();
  EXPECT_TRUE(s->console().contains(" Leaving system.")) << s->dump();
  EXPECT_FALSE(s->console().contains(" Arrived at Star 1.")) << s->dump();
  ASSERT_TRUE(s->advance_clock(5s)) << s->dump();
  EXPECT_TRUE(s->console().contains(" Arrived at Star 1.")) << s->dump();
  EXPECT_TRUE(s->console().contains(" Entering system.")) << s->dump();
  EXPECT_TRUE(s->console().contains("<Star System   1>")) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(10s), 0);
  EXPECT_EQ(roster_slot(dir, 0).ship_system, 1);
}

}  // namespace
}  // namespace e2e
