/*
 * Checks the range of rolls from the real generator, then replaces it by a counter so that exact
 * sums can be foretold.
 */
#include "door/dice.h"

#include <gtest/gtest.h>

namespace {

TEST(dice, RollsStayWithinTheirRange) {
  for (int i = 0; i < 200; ++i) {
    const int sum = roll_dice(3, 6);
    EXPECT_GE(sum, 3);
    EXPECT_LE(sum, 18);
    EXPECT_EQ(roll_dice(1, 0), 1);
  }
}

int scripted_draws = 0;
int next_scripted_draw() { return scripted_draws++; }

TEST(dice, AFixedSourceDecidesEveryRollUntilRemoved) {
  scripted_draws = 0;
  set_dice_source(next_scripted_draw);
  EXPECT_EQ(random_value(), 0);
  EXPECT_EQ(roll_dice(1, 6), 2) << "draw 1 is the second face";
  // Draws 2 and 3 show the faces 3 and 4.
  EXPECT_EQ(roll_dice(2, 6), 3 + 4);
  EXPECT_EQ(roll_dice(1, 4), 1) << "draw 4 wraps to the first face";
  set_dice_source(nullptr);
  roll_dice(3, 6);
  // Draws 0 to 4 moved the counter to 5; the three rolls after the removal must leave it there.
  EXPECT_EQ(scripted_draws, 5) << "the timer-seeded generator is back";
}

}  // namespace
