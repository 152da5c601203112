#pragma once

#include <cstddef>
#include <cstdint>

// The sysop's time control file: who may play, when and for how long.
struct time_file {
  static constexpr std::size_t size = 232;
  static constexpr int period_rows = 7;

  std::int32_t paging_start = 0;
  std::int32_t paging_end = 86399;
  std::int16_t minimum_level = 0;
  std::int16_t class_bounds[7] = {};
  std::int16_t daily_minutes[8] = {};
  std::int16_t daily_games[8] = {};
  std::int16_t waiting_minutes[8] = {};
  struct period {
    std::int16_t session_minutes[8];
    std::int32_t end_time;
  } periods[period_rows] = {};
  std::int16_t late_session_minutes[8] = {};
};

enum time_file_status { time_file_ok = 0, time_file_missing = -1, time_file_short = -2 };

time_file decode_time_file(const unsigned char (&bytes)[time_file::size]);
int read_time_file(const char* path, time_file& rules);

// 0 below the first class bound, 7 at or above the seventh.
int class_for_level(const time_file& rules, int security_level);
// Session length in minutes for the period in which a session starting then falls.
int session_minutes(const time_file& rules, int time_class, std::int32_t start_time);
