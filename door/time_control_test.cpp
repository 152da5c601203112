/*
 * Tests the time rules against real files written in a temporary directory. Each test changes a
 * permissive default file through the builder, writes it where the door state points, and runs the
 * check under a fake clock at 14:00. Allowed sessions are checked in the process by their
 * end_time. Refusals end the process, so they run in a child and are judged by the error log it
 * leaves.
 */
#include "door/time_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "door/door_state.h"
#include "door/entry.h"
#include "door/testing/fake_clock.h"
#include "door/time_file.h"

namespace {

namespace fs = std::filesystem;

// Builds the sysop's time file byte by byte.
class time_file_builder {
 public:
  // The defaults restrict nobody: the bounds from 30001 up keep ordinary levels in class 0, and
  // row 0 with end time 0 covers every start with 600 minutes, longer than the fixture's five
  // hours.
  time_file_builder() {
    put32(4, 86399);
    for (int c = 1; c <= 7; ++c) class_bound(c, 30000 + c);
    set_period(0, 0, {600, 600, 600, 600, 600, 600, 600, 600});
  }
  time_file_builder& minimum(int level) { return put16(8, level); }
  // c runs from 1 to 7, since class 0 has no bound of its own; the daily values below take 0 to 7.
  time_file_builder& class_bound(int c, int level) { return put16(10 + 2 * (c - 1), level); }
  time_file_builder& daily_minutes(int c, int minutes) { return put16(24 + 2 * c, minutes); }
  time_file_builder& daily_games(int c, int games) { return put16(40 + 2 * c, games); }
  time_file_builder& waiting(int c, int minutes) { return put16(56 + 2 * c, minutes); }
  // A row is eight 16-bit lengths and a 32-bit end time, 20 bytes in all; row 1 starts at 96 and
  // its end time at 112. Classes left out of the list keep their earlier lengths.
  time_file_builder& set_period(int row, std::int32_t end, std::initializer_list<int> lengths) {
    int c = 0;
    for (const int length : lengths) put16(76 + 20 * row + 2 * c++, length);
    return put32(76 + 20 * row + 16, end);
  }
  // A smaller size cuts the file off, for the test of a short one.
  void write(const fs::path& path, std::size_t size = time_file::size) const {
    std::ofstream(path, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(size));
  }

 private:
  // Low byte first, as decode_time_file expects: 600 is stored as 0x58, 0x02.
  time_file_builder& put16(int offset, int value) {
    bytes_[offset] = static_cast<char>(value & 0xff);
    bytes_[offset + 1] = static_cast<char>((value >> 8) & 0xff);
    return *this;
  }
  time_file_builder& put32(int offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return *this;
  }
  std::string bytes_ = std::string(time_file::size, '\0');
};

class time_control_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("vl_time_" + std::to_string(getpid()));
    fs::create_directories(dir);
    door_state& door = door_state_of_process();
    std::snprintf(door.error_log_name, sizeof door.error_log_name, "%s",
                  (dir / "VOIDLNCR.ERR").c_str());
    std::snprintf(door.time_file_name, sizeof door.time_file_name, "%s",
                  (dir / "VOIDLNCR.TIM").c_str());
    door.start_time = 14 * 3600;
    door.end_time = 14 * 3600 + 5 * 3600;
    door.security_level = 50;
    // The day before the fake clock's date, so the daily limits stay out of play unless a test
    // gives a record of Jan 15.
    set_time_control_user("Jan 14 2024", 0, 0, 0);
  }
  void TearDown() override {
    fs::remove_all(dir);
    reset_door_state();
  }

  std::string logged() const {
    std::ifstream in(dir / "VOIDLNCR.ERR", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // Runs the check in a child process and returns what it logged on the way out.
  std::string refusal() {
    // Exit code 0 comes from fatal_error, while 3 would mean that the check returned and let the
    // caller in. The child's changes to the door state are lost to the parent, but the log file
    // remains.
    EXPECT_EXIT(
        {
          scoped_fake_clock clock(14, 0, 0);
          check_time_control();
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    return logged();
  }
  fs::path dir;
};

TEST_F(time_control_test, SecurityLevelsPickTheClass) {
  time_file_builder builder;
  // Only the first two bounds are lowered, so level 250 passes 100 and 200 and stops at 30003, in
  // class 2.
  builder.minimum(50).class_bound(1, 100).class_bound(2, 200);
  builder.write(dir / "VOIDLNCR.TIM");
  time_file rules;
  ASSERT_EQ(read_time_file((dir / "VOIDLNCR.TIM").c_str(), rules), time_file_ok);
  EXPECT_EQ(class_for_level(rules, 50), 0);
  EXPECT_EQ(class_for_level(rules, 100), 1);
  EXPECT_EQ(class_for_level(rules, 250), 2);
  EXPECT_EQ(class_for_level(rules, 30007), 7);
  door_state_of_process().security_level = 49;
  EXPECT_NE(refusal().find("Sorry, you have insufficient security to access this program.\r\n"
                           "Please check with the SysOp for additional security."),
            std::string::npos);
}

TEST_F(time_control_test, ThePeriodOfTheStartTimeSetsTheSessionLength) {
  time_file_builder builder;
  // 14:00 is past the end of row 0 at 12:00 and before the end of row 1 at 18:00, so the 30
  // minutes apply.
  builder.set_period(0, 12 * 3600, {10}).set_period(1, 18 * 3600, {30});
  builder.write(dir / "VOIDLNCR.TIM");
  scoped_fake_clock clock(14, 0, 0);
  check_time_control();
  EXPECT_EQ(door_state_of_process().end_time, 14 * 3600 + 30 * 60);
}

TEST_F(time_control_test, APeriodWithoutAccessRefuses) {
  time_file_builder builder;
  builder.set_period(0, 0, {0});
  builder.write(dir / "VOIDLNCR.TIM");
  EXPECT_NE(refusal().find("You do not have the access level to play during this time period."),
            std::string::npos);
}

TEST_F(time_control_test, DailyTimeLimitShortensTheSessionOnTheSameDay) {
  time_file_builder builder;
  builder.daily_minutes(0, 60);
  builder.write(dir / "VOIDLNCR.TIM");
  set_time_control_user("Jan 15 2024", 0, 45 * 60, 1);
  scoped_fake_clock clock(14, 0, 0);
  check_time_control();
  EXPECT_EQ(door_state_of_process().end_time, 14 * 3600 + 15 * 60);
}

TEST_F(time_control_test, ANewDayStartsTheCountsAfresh) {
  time_file_builder builder;
  builder.daily_minutes(0, 60).daily_games(0, 1);
  builder.write(dir / "VOIDLNCR.TIM");
  // On the same day this record would break both limits; the check returns only because the date
  // is yesterday's.
  set_time_control_user("Jan 14 2024", 0, 60 * 60, 5);
  scoped_fake_clock clock(14, 0, 0);
  check_time_control();
  const door_state& door = door_state_of_process();
  EXPECT_EQ(door.seconds_used_today, 0u);
  EXPECT_EQ(door.games_today, 0);
  EXPECT_STREQ(door.last_play_date, "Jan 15 2024");
}

TEST_F(time_control_test, DailyLimitsRefuse) {
  struct refusal_case {
    int games_limit;
    int minutes_limit;
    int waiting;
    const char* message;
  };
  const refusal_case cases[] = {
      {2, 0, 0, "You have exceeded your daily game limit.\r\nTry again tomorrow."},
      {0, 60, 0, "You have exceeded your daily time limit.\r\nTry again tomorrow."},
      {0, 0, 30, "You have not waited sufficient time between games.\r\nTry again later."},
  };
  for (const refusal_case& c : cases) {
    time_file_builder builder;
    // The zeros switch off the other two rules, so each case can fail only by its own.
    builder.daily_games(0, c.games_limit).daily_minutes(0, c.minutes_limit).waiting(0, c.waiting);
    builder.write(dir / "VOIDLNCR.TIM");
    // One record breaks all three limits: two games, a full hour, and a logout ten minutes ago.
    // The small "jan" also checks that letter case does not make it another day.
    set_time_control_user("jan 15 2024", 14 * 3600 - 600, 60 * 60, 2);
    // Removes the last case's log, so the message found must come from this one.
    fs::remove(dir / "VOIDLNCR.ERR");
    EXPECT_NE(refusal().find(c.message), std::string::npos) << c.message;
  }
}

TEST_F(time_control_test, AShortFileIsAnErrorAndAMissingOneSwitchesControlOff) {
  // One byte less than the 232 of a full file.
  time_file_builder().write(dir / "VOIDLNCR.TIM", 231);
  EXPECT_NE(refusal().find("Error: Error in time control file"), std::string::npos);
  fs::remove(dir / "VOIDLNCR.TIM");
  const std::int32_t end_before = door_state_of_process().end_time;
  // Needs no child and no fake clock, because a missing file makes the check return before it
  // reads the time.
  check_time_control();
  EXPECT_EQ(door_state_of_process().end_time, end_before);
  EXPECT_EQ(door_state_of_process().time_class, -1);
}

}  // namespace
