/*
 * Checks the time functions against a fake clock moved by hand, then the system clock itself. The
 * fake is installed for the life of a scoped_fake_clock, so the scope decides which clock
 * door_clock() returns.
 */
#include "door/input/clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "door/testing/fake_clock.h"

namespace {

TEST(clock_test, SecondsSinceMidnightWrapAtMidnight) {
  scoped_fake_clock time(23, 59, 59);
  // 23 * 3600 + 59 * 60 + 59 is 86399, the last second of a day; one second more starts again at
  // 0.
  EXPECT_EQ(seconds_since_midnight(), 86399);
  time.clock.advance(1000);
  EXPECT_EQ(seconds_since_midnight(), 0);
  time.clock.set_time_of_day(7, 5, 3);
  EXPECT_EQ(seconds_since_midnight(), 7 * 3600 + 5 * 60 + 3);
}

TEST(clock_test, DateHasAThreeLetterMonthAndABlankBeforeASingleDigitDay) {
  scoped_fake_clock time;
  char date[12];
  time.clock.set_local_time(1991, 1, 2, 12, 0, 0);
  current_date_string(date);
  EXPECT_STREQ(date, "Jan  2 1991");
  time.clock.set_local_time(2024, 12, 31, 23, 59, 59);
  current_date_string(date);
  EXPECT_STREQ(date, "Dec 31 2024");
}

TEST(clock_test, SystemClockIsBackWhenTheFakeGoes) {
  {
    scoped_fake_clock time(3, 0, 0);
    EXPECT_EQ(&door_clock(), &time.clock);
  }
  const std::time_t before = std::time(nullptr);
  const std::time_t seen = door_clock().wall_time();
  EXPECT_GE(seen, before);
  // The margin allows for a slow run between the two readings.
  EXPECT_LE(seen, before + 5);
  const std::int32_t now = seconds_since_midnight();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
}

TEST(clock_test, SystemClockWaitsOnDescriptors) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  pollfd watch{ends[0], POLLIN, 0};
  // The byte is already in the pipe, so the wait returns 1, the number of ready descriptors, well
  // before its ten seconds are up.
  EXPECT_EQ(door_clock().wait(&watch, 1, 10'000), 1);
  EXPECT_TRUE(watch.revents & POLLIN);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
