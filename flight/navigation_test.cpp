/*
 * Checks the shared flight geometry one function at a time, mostly with tables of inputs and
 * expected results run through a loop. The distance cases come before the bearing cases because
 * bearing() builds on distance(), including its coarse result for far points. Cases use EXPECT, so
 * one failure does not hide the rest, and each loop prints its inputs or a name on failure.
 */
#include "flight/navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"

namespace {

// The table is computed here, so the expected headings depend on the truncations in
// compute_angle_tables as well as on bearing() itself.
angle_tables tables() {
  angle_tables t;
  compute_angle_tables(t);
  return t;
}

TEST(Isqrt, RoundsToTheNearestWholeRootAcrossItsRange) {
  // ASSERT stops at the first wrong root, where EXPECT could report hundreds of thousands. The
  // reference rounds the library root directly, a different path from the halved root of 4a.
  for (std::int32_t a = 0; a < 300000; ++a) {
    ASSERT_EQ(isqrt(a), std::lround(std::sqrt(static_cast<double>(a)))) << a;
  }
  // This run ends at 2^29 - 1, the largest value isqrt accepts; the next one up already gives 0.
  for (std::int32_t a = (1 << 29) - 300000; a < (1 << 29); ++a) {
    ASSERT_EQ(isqrt(a), std::lround(std::sqrt(static_cast<double>(a)))) << a;
  }
}

TEST(Isqrt, GivesZeroOutsideItsRange) {
  EXPECT_EQ(isqrt(-1), 0);
  EXPECT_EQ(isqrt(1 << 29), 0);
  EXPECT_EQ(isqrt(INT32_MAX), 0);
}

struct distance_case {
  std::int32_t x1, y1, x2, y2, expected;
};

TEST(Distance, FineBelowTheAxisLimitAndInHundredthsAbove) {
  // In the case with 99939 on both axes, each difference divides down to 999, the root 1412.8
  // rounds to 1413 and the result is 141300. Far distances are therefore multiples of 100.
  const distance_case cases[] = {
      {0, 0, 3, 4, 5},
      {10, 10, 10, 10, 0},
      {0, 0, 15999, 15999, 22626},
      // One axis past the limit: both go through hundredths (160 and 0).
      {0, 0, 16099, 50, 16000},
      {99939, 99939, 0, 0, 141300},
      {50000, 50000, 48000, 52000, 2828},
  };
  for (const distance_case& c : cases) {
    EXPECT_EQ(distance(c.x1, c.y1, c.x2, c.y2), c.expected) << c.x1 << "," << c.y1;
    // bearing_at accepts a distance measured from either end, so swapping the points must not
    // change it.
    EXPECT_EQ(distance(c.x2, c.y2, c.x1, c.y1), c.expected) << "either way " << c.x1;
  }
}

TEST(Compass, AnyValueBecomesADegreeFrom0To359) {
  // The remainder is taken before 360 is added, so neither extreme overflows: INT32_MAX leaves
  // 127, and INT32_MIN leaves -128, which becomes 232.
  const struct {
    int degrees, expected;
  } cases[] = {{0, 0},    {359, 359},  {360, 0},         {719, 359},      {-1, 359},
               {-360, 0}, {-721, 359}, {INT32_MAX, 127}, {INT32_MIN, 232}};
  for (const auto& c : cases) EXPECT_EQ(compass(c.degrees), c.expected) << c.degrees;
}

struct bearing_case {
  const char* name;
  std::int32_t target_x, target_y, origin_x, origin_y;
  int expected;
};

TEST(Bearing, FollowsTheArcsineTable) {
  const angle_tables angles = tables();
  // A target straight above or below has no horizontal difference and takes the 90 - degrees
  // branch. The ends of the table come to 89 and -89 degrees, hence 1 and 179 instead of 0 and
  // 180.
  const bearing_case cases[] = {
      {"same point", 500, 500, 500, 500, 0},
      {"straight up gives 1", 500, 100, 500, 500, 1},
      {"right", 900, 500, 500, 500, 90},
      {"straight down", 500, 900, 500, 500, 179},
      {"left", 100, 500, 500, 500, 270},
      // The truncations of the table and the degree factor land one degree off the diagonal.
      {"up and right", 600, 400, 500, 500, 46},
      {"up and left", 400, 400, 500, 500, 314},
      // The hundredths distance (50000) is below the rise (50099): the index is held to the table.
      {"far up", 0, 0, 0, 50099, 1},
      {"far down", 0, 50099, 0, 0, 179},
  };
  for (const bearing_case& c : cases) {
    EXPECT_EQ(bearing(angles, c.target_x, c.target_y, c.origin_x, c.origin_y), c.expected)
        << c.name;
  }
}

TEST(Wrap, EachEdgeOfTheFrame) {
  EXPECT_EQ(wrap_coordinate(99939), 99939);
  EXPECT_EQ(wrap_coordinate(99940), 0);
  EXPECT_EQ(wrap_coordinate(100000), 0);
  EXPECT_EQ(wrap_coordinate(0), 0);
  EXPECT_EQ(wrap_coordinate(-1), 99940);
}

struct turn_case {
  int wanted, current, step, expected;
};

TEST(TurnToward, TurnsTheShorterWayAndClockwiseOnATie) {
  // From 10 toward 350 by 15, the candidates are 25 and 355; 355 is only 5 away and wins. From 0
  // toward 180 both candidates are 90 away, so the clockwise one stands. A step of 0 leaves the
  // heading alone.
  const turn_case cases[] = {
      {350, 10, 30, 350}, {350, 10, 15, 355}, {180, 0, 90, 90},  {90, 0, 0, 0},
      {90, 90, 10, 90},   {10, 350, 15, 5},   {270, 0, 45, 315}, {45, 0, 10, 10},
  };
  for (const turn_case& c : cases) {
    EXPECT_EQ(turn_toward(c.wanted, c.current, c.step), c.expected)
        << c.wanted << " from " << c.current << " by " << c.step;
  }
  EXPECT_EQ(angle_between(350, 10), 20);
  EXPECT_EQ(angle_between(0, 180), 180);
}

struct approach_case {
  std::int32_t target, current, step;
  std::int16_t system;
  std::int32_t expected;
};

TEST(Approach, StepsTowardTheTargetWithoutPassingIt) {
  // System 3 doubles the step of 200, so 0 becomes 400, while 400 would reach 800 and is held at
  // the target 500.
  const approach_case cases[] = {
      {500, 0, 200, no_system, 200}, {500, 0, 200, 3, 400},       {500, 400, 200, 3, 500},
      {0, 500, 200, no_system, 300}, {0, 100, 200, no_system, 0}, {70, 70, 200, 3, 70},
  };
  for (const approach_case& c : cases) {
    EXPECT_EQ(approach(c.target, c.current, c.step, c.system), c.expected)
        << c.current << " to " << c.target;
  }
}

}  // namespace
