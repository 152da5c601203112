#include "door/time_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

std::int16_t int16_at(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

std::int32_t int32_at(const unsigned char* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

template <std::size_t n>
void int16_array_at(const unsigned char* p, std::int16_t (&values)[n]) {
  for (std::size_t i = 0; i < n; ++i) values[i] = int16_at(p + 2 * i);
}

}  // namespace

time_file decode_time_file(const unsigned char (&bytes)[time_file::size]) {
  time_file rules;
  rules.paging_start = int32_at(bytes + 0);
  rules.paging_end = int32_at(bytes + 4);
  rules.minimum_level = int16_at(bytes + 8);
  int16_array_at(bytes + 10, rules.class_bounds);
  int16_array_at(bytes + 24, rules.daily_minutes);
  int16_array_at(bytes + 40, rules.daily_games);
  int16_array_at(bytes + 56, rules.waiting_minutes);
  for (int row = 0; row < time_file::period_rows; ++row) {
    const unsigned char* p = bytes + 76 + 20 * row;
    int16_array_at(p, rules.periods[row].session_minutes);
    rules.periods[row].end_time = int32_at(p + 16);
  }
  int16_array_at(bytes + 216, rules.late_session_minutes);
  return rules;
}

int read_time_file(const char* path, time_file& rules) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return time_file_missing;
  unsigned char bytes[time_file::size];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got < sizeof bytes) return time_file_short;
  rules = decode_time_file(bytes);
  return time_file_ok;
}

int class_for_level(const time_file& rules, int security_level) {
  int time_class = 0;
  while (time_class < 7 && rules.class_bounds[time_class] <= security_level) ++time_class;
  return time_class;
}

int session_minutes(const time_file& rules, int time_class, std::int32_t start_time) {
  for (const auto& row : rules.periods) {
    if (row.end_time > start_time || row.end_time == 0) return row.session_minutes[time_class];
  }
  return rules.late_session_minutes[time_class];
}
