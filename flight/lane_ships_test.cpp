/*
 * Checks that a computer ship whose object entry has been freed keeps its row in the lanes list
 * and is merely marked as not in space.
 */
#include "flight/lane_ships.h"

#include <gtest/gtest.h>

#include "flight/combat_test_fixture.h"

namespace {

using lane_ships = combat_fixture;

TEST_F(lane_ships, the_lanes_list_every_computer_ship_and_whether_it_is_in_space) {
  place_enemy(0, 0, 300, 1000, 1000, 4);
  place_enemy(1, 1, 950, 1000, 1000, 7);
  object(1).free = 1;
  const std::vector<lane_ship> ships = computer_ship_lanes();
  ASSERT_EQ(ships.size(), 2u);
  EXPECT_EQ(ships[0].owner, 300);
  EXPECT_EQ(ships[0].hulls, 4);
  EXPECT_TRUE(ships[0].in_space);
  EXPECT_FALSE(ships[1].in_space);
}

}  // namespace
