#include "app/session_times.h"

#include <gtest/gtest.h>

#include <string>

#include "core/records.h"
#include "door/door.h"
#include "door/testing/fake_clock.h"

namespace {

// A session that started at 10:00 on 15 January 2024 and ends at 10:20.
class session_times : public ::testing::Test {
 protected:
  session_times() {
    door_state& door = door_state_of_process();
    door.start_time = 10 * 3600;
    door.seconds_used_today = 600;
    door.games_today = 2;
    time.clock.set_time_of_day(10, 20, 0);
  }
  ~session_times() override {
    door_state_of_process() = door_state{};
    set_expert_mode(false);
  }
  void last_played(const char* date) {
    std::snprintf(door_state_of_process().last_play_date, 12, "%s", date);
  }

  scoped_fake_clock time{10, 0, 0};
  roster_record record;
};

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

TEST_F(session_times, counts_of_another_day_start_again) {
  last_played("Jan 14 2024");
  get_session_times(record);
  EXPECT_EQ(std::string(record.last_call_date), "Jan 15 2024");
  EXPECT_EQ(record.time_used_today, 20 * 60);
  EXPECT_EQ(record.calls_today, 1);
  EXPECT_EQ(record.menu_style, 0);
}

TEST_F(session_times, session_over_midnight_counts_from_its_start) {
  last_played("Jan 15 2024");
  door_state_of_process().start_time = 23 * 3600 + 50 * 60;
  time.clock.set_local_time(2024, 1, 16, 0, 10, 0);
  get_session_times(record);
  EXPECT_EQ(std::string(record.last_call_date), "Jan 16 2024");
  EXPECT_EQ(record.last_exit_time, 10 * 60);
  EXPECT_EQ(record.time_used_today, 20 * 60);
  EXPECT_EQ(record.calls_today, 1);
}

}  // namespace
