/*
 * Runs raw_key_wait against a fake caller line and a simulated clock. The tests schedule a key or
 * a carrier loss with time.clock.at, start the wait, then compare its result and often the time of
 * day at which it returned. The guards compare with "more than", so an expected end lies one
 * second past its limit. Bounds on time.clock.waits() catch a wait that wakes again and again.
 */
#include "door/input/key_wait.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "door/testing/session_fixture.h"

namespace {

constexpr std::int32_t tod(int hour, int minute, int second) {
  return hour * 3600 + minute * 60 + second;
}

class key_wait_test : public session_fixture {};

TEST_F(key_wait_test, CallerBytesArriveWithTheTopBitClearedAndUnreadableOrNulBytesSkipped) {
  line.type_unreadable();
  // The explicit length keeps the leading NUL, at which a plain literal would end. 0xc1 with its
  // top bit cleared is 0x41, the expected 'A'.
  line.type(std::string("\0\xc1", 2));
  line.type("b");
  EXPECT_EQ(raw_key_wait(), 'A');
  EXPECT_EQ(raw_key_wait(), 'b');
}

TEST_F(key_wait_test, KeyTypedLaterEndsTheWait) {
  // 179 seconds lie just inside the 180-second inactivity limit, so the key must win over
  // guard_no_activity.
  time.clock.at(179'000, [this] { line.type("k"); });
  EXPECT_EQ(raw_key_wait(), 'k');
  EXPECT_LE(time.clock.waits(), 2);
}

TEST_F(key_wait_test, CarrierLostBeforeOrDuringTheWait) {
  line.drop_carrier();
  EXPECT_EQ(raw_key_wait(), guard_carrier_lost);

  // The first line has already lost its carrier, so a second one is put in its place to lose it
  // five seconds into the wait.
  fake_connection other;
  state().line = &other;
  time.clock.at(5'000, [&other] { other.drop_carrier(); });
  EXPECT_EQ(raw_key_wait(), guard_carrier_lost);
}

TEST_F(key_wait_test, LocalModeHasNoCarrierOrTimeGuardButTheInactivityLimit) {
  line.drop_carrier();
  state().online = 0;
  // With a caller online this end of time would give guard_time_exhausted at once; offline,
  // time_guard returns 0 before it looks.
  state().end_time = state().start_time - 1;
  EXPECT_EQ(raw_key_wait(), guard_no_activity);
}

struct inactivity_case {
  int hour, minute, second;
  std::int32_t ends_at;  // time of day at which the wait gives up
};

void PrintTo(const inactivity_case& c, std::ostream* out) {
  *out << "waiting from " << c.hour << ":" << c.minute << ":" << c.second;
}

class inactivity_test : public session_fixture,
                        public ::testing::WithParamInterface<inactivity_case> {};

TEST_P(inactivity_test, MoreThan180SecondsWithoutAKeyEndTheWaitAcrossMidnightToo) {
  const inactivity_case c = GetParam();
  at_time(c.hour, c.minute, c.second);
  state().start_time = seconds_since_midnight();
  // An hour from the start puts even the five-minute warning 55 minutes away, so the inactivity
  // limit is the first guard to answer.
  state().end_time = state().start_time + 3600;
  EXPECT_EQ(raw_key_wait(), guard_no_activity);
  EXPECT_EQ(seconds_since_midnight(), c.ends_at);
  // One wait per guard deadline, not a loop that spins.
  EXPECT_LE(time.clock.waits(), 2);
}

// Each wait ends after 181 seconds: 23:59:00 is 86340, and 86340 + 181 - 86400 gives 121.
INSTANTIATE_TEST_SUITE_P(waits, inactivity_test,
                         ::testing::Values(inactivity_case{12, 0, 0, tod(12, 3, 1)},
                                           inactivity_case{23, 59, 0,
                                                           121},  // ends just after 00:02:00
                                           inactivity_case{23, 58, 59, 120}));

// start_time and end_time go into the session as they are; an end after midnight is counted on
// past 86400 and does not wrap.
struct time_case {
  const char* name;
  std::int32_t start_time, end_time;
  bool warning_pending;
  int hour, minute, second;  // when the wait starts
  int result;
  std::int32_t ends_at;
};

void PrintTo(const time_case& c, std::ostream* out) { *out << c.name; }

class time_guard_test : public session_fixture, public ::testing::WithParamInterface<time_case> {};

TEST_P(time_guard_test, WarningAndEndOfTimeComeAtTheirMoment) {
  const time_case c = GetParam();
  state().start_time = c.start_time;
  state().end_time = c.end_time;
  state().warning_pending = c.warning_pending;
  at_time(c.hour, c.minute, c.second);
  EXPECT_EQ(raw_key_wait(), c.result);
  EXPECT_EQ(seconds_since_midnight(), c.ends_at);
}

// With the end at 23:58:00 the warning is due once 23:53:00 has passed, hence 23:53:01. In
// "already_over" the end is tested before the warning, so a pending warning is passed over. The
// last two rows put the end at the limits of 32 bits, where the guards must still compare
// correctly.
INSTANTIATE_TEST_SUITE_P(
    ends, time_guard_test,
    ::testing::Values(time_case{"warning", tod(23, 0, 0), tod(23, 58, 0), true, 23, 52, 0,
                                guard_time_warning, tod(23, 53, 1)},
                      time_case{"exhausted", tod(23, 0, 0), tod(23, 58, 0), false, 23, 57, 0,
                                guard_time_exhausted, tod(23, 58, 1)},
                      time_case{"warning_after_midnight", tod(23, 30, 0), 86400 + tod(0, 10, 0),
                                true, 0, 4, 0, guard_time_warning, tod(0, 5, 1)},
                      time_case{"exhausted_after_midnight", tod(23, 30, 0), 86400 + tod(0, 10, 0),
                                false, 0, 9, 0, guard_time_exhausted, tod(0, 10, 1)},
                      time_case{"already_over", tod(10, 0, 0), tod(11, 0, 0), true, 11, 30, 0,
                                guard_time_exhausted, tod(11, 30, 0)},
                      time_case{"inactivity_first", tod(12, 0, 0), tod(13, 0, 0), false, 12, 50, 0,
                                guard_no_activity, tod(12, 53, 1)},
                      time_case{"time_without_end", tod(12, 0, 0), 2147483647, true, 12, 50, 0,
                                guard_no_activity, tod(12, 53, 1)},
                      time_case{"time_long_gone", tod(12, 0, 0), -2147483647 - 1, true, 12, 50, 0,
                                guard_time_exhausted, tod(12, 50, 0)}),
    [](const ::testing::TestParamInfo<time_case>& row) { return std::string(row.param.name); });

TEST_F(key_wait_test, WarningComesOnceThenTheGameRunsOnToTheEnd) {
  state().start_time = tod(23, 0, 0);
  state().end_time = tod(23, 58, 0);
  at_time(23, 52, 0);
  // The caller types a key a minute.
  for (int minute = 1; minute <= 10; ++minute) {
    // A key a minute restarts the inactivity count each time, which leaves the time guard alone to
    // interrupt the waits.
    time.clock.at(std::int64_t{minute} * 60'000, [this] { line.type("x"); });
  }
  std::vector<std::pair<int, std::int32_t>> guards;
  for (int result = 0; result != guard_time_exhausted;) {
    result = raw_key_wait();
    if (result < 0) guards.emplace_back(result, seconds_since_midnight());
  }
  // Comparing the whole list also catches a second warning or an inactivity result in between.
  const std::vector<std::pair<int, std::int32_t>> expected = {
      {guard_time_warning, tod(23, 53, 1)}, {guard_time_exhausted, tod(23, 58, 1)}};
  EXPECT_EQ(guards, expected);
}

}  // namespace
