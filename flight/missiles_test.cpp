/*
 * Launches missiles from the player's entry and checks whom they chase as targets move, vanish or
 * are replaced. The missile lands in entry 1 because entry 0 holds the target.
 */
#include "flight/missiles.h"

#include <gtest/gtest.h>

#include "flight/combat_test_fixture.h"
#include "tests/support/dice.h"

namespace {

using missiles = combat_fixture;

TEST_F(missiles, a_missile_chases_its_target_into_another_system) {
  place_enemy(0, 0, 300, 60000, 50000);
  ASSERT_TRUE(launch_missiles(own, 300, 1));
  space_object& missile = object(1);
  object(0).system = 4;
  object(0).x = 10;
  ASSERT_TRUE(track_target(missile));
  EXPECT_EQ(missile.nav_target_system, 4);
  EXPECT_EQ(missile.nav_target_x, 400) << "the star of the target's system";
  EXPECT_EQ(missile.target_id, 300);
}

// Entry 0 now holds another number and another uid, so neither way of finding the target succeeds.
// The new ship 300 goes into entry 2, as the missile occupies entry 1.
TEST_F(missiles, a_replaced_target_is_not_followed) {
  place_enemy(0, 0, 300, 60000, 50000);
  ASSERT_TRUE(launch_missiles(own, 300, 1));
  place_enemy(0, 0, 301, 60000, 50000);
  object(0).object_uid = 5000;
  EXPECT_FALSE(track_target(object(1)));
  place_enemy(1, 2, 300, 70000, 50000);
  EXPECT_TRUE(track_target(object(1))) << "another ship with the old number draws it";
  EXPECT_EQ(object(1).nav_target_x, 70000);
}

// The probe's owner 950 is aimed at as 1000 + 950 = 1950; plain 950 would mean a ship.
TEST_F(missiles, a_missile_aimed_at_a_probe) {
  space_object& probe = object(0);
  probe = space_object{};
  probe.object_type = probe_object;
  probe.owner = 950;
  probe.system = no_system;
  probe.x = 52000;
  probe.y = 50000;
  ASSERT_TRUE(launch_missiles(own, small_target_values + 950, 2));
  EXPECT_EQ(object(1).object_count, 2);
  EXPECT_EQ(object(1).target_id, 1950);
  EXPECT_FALSE(launch_missiles(own, 950, 1)) << "no ship carries that number";
}

// Every entry is marked used, so the table is full.
TEST_F(missiles, no_free_entry_no_missile) {
  place_enemy(0, 0, 300, 60000, 50000);
  for (space_object& o : flight().objects) o.free = 0;
  EXPECT_FALSE(launch_missiles(own, 300, 1));
  EXPECT_FALSE(launch_missiles(flight_object_count, 300, 1));
}

}  // namespace
