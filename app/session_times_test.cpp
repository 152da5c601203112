/*
 * Sets the clock, the session start and the caller's earlier usage, then checks the record
 * get_session_times fills in. The cases differ in whether the earlier usage belongs to the date on
 * which the session ends.
 */
#include "app/session_times.h"

#include <gtest/gtest.h>

#include <string>

#include "core/records.h"
#include "door/door.h"
#include "door/testing/session_fixture.h"

namespace {

// A session that started at 10:00 on 15 January 2024 and ends at 10:20.
class session_times : public session_fixture {
 protected:
  session_times() {
    state().start_time = 10 * 3600;
    at_time(10, 20, 0);
  }
  // Earlier today the caller played 600 seconds in two calls, by the record of that date.
  static void last_played(const char* date) { set_time_control_user(date, 0, 600, 2); }

  roster_record record;
};

// 600 seconds from before plus 20 minutes (1200) make 1800, and two calls become three.
TEST_F(session_times, same_day_adds_this_session_to_the_day) {
  last_played("Jan 15 2024");
  record.in_use = 1;
  set_expert_mode(true);
  get_session_times(record);
  EXPECT_EQ(std::string(record.last_call_date), "Jan 15 2024");
  EXPECT_EQ(record.last_exit_time, 10 * 3600 + 20 * 60);
  EXPECT_EQ(record.time_used_today, 600 + 20 * 60);
  EXPECT_EQ(record.calls_today, 3);
  EXPECT_EQ(record.menu_style, 1);
  EXPECT_EQ(record.in_use, 0);
}

// The 600 seconds and two calls belong to the day before, so only this session's 1200 seconds and
// one call remain.
TEST_F(session_times, counts_of_another_day_start_again) {
  last_played("Jan 14 2024");
  get_session_times(record);
  EXPECT_EQ(std::string(record.last_call_date), "Jan 15 2024");
  EXPECT_EQ(record.time_used_today, 20 * 60);
  EXPECT_EQ(record.calls_today, 1);
  EXPECT_EQ(record.menu_style, 0);
}

// From 23:50 to 0:10 is 600 seconds on each side of midnight, 1200 together. The new date also
// drops the earlier usage.
TEST_F(session_times, session_over_midnight_counts_from_its_start) {
  last_played("Jan 15 2024");
  state().start_time = 23 * 3600 + 50 * 60;
  time.clock.set_local_time(2024, 1, 16, 0, 10, 0);
  get_session_times(record);
  EXPECT_EQ(std::string(record.last_call_date), "Jan 16 2024");
  EXPECT_EQ(record.last_exit_time, 10 * 60);
  EXPECT_EQ(record.time_used_today, 20 * 60);
  EXPECT_EQ(record.calls_today, 1);
}

}  // namespace
