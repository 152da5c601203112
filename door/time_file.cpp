/*
 * Reads the binary time file into rules and answers two questions from them: which class a
 * security level falls in, and how long a session of that class may last. read_time_file loads the
 * whole file before decoding, so rules stay untouched on failure. The class found indexes the
 * length arrays.
 */
#include "door/time_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "door/files/byte_io.h"

namespace {

template <std::size_t n>
void read_values(byte_reader& in, std::int16_t (&values)[n]) {
  for (std::int16_t& value : values) value = in.s16();
}

// Four bytes between the waiting times and the periods that the rules do not use.
constexpr std::size_t gap_before_periods = 4;

}  // namespace

// The order of the reads is the file's layout: 10 + 14 + 48 + 4 + 140 + 16 = 232 bytes.
time_file decode_time_file(const unsigned char (&bytes)[time_file::size]) {
  byte_reader in(bytes);
  time_file rules;
  rules.paging_start = in.s32();
  rules.paging_end = in.s32();
  rules.minimum_level = in.s16();
  read_values(in, rules.class_bounds);
  read_values(in, rules.daily_minutes);
  read_values(in, rules.daily_games);
  read_values(in, rules.waiting_minutes);
  in.skip(gap_before_periods);
  for (time_file::period& row : rules.periods) {
    read_values(in, row.session_minutes);
    row.end_time = in.s32();
  }
  read_values(in, rules.late_session_minutes);
  return rules;
}

int read_time_file(const char* path, time_file& rules) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return time_file_missing;
  unsigned char bytes[time_file::size];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    // A read may return less than asked, hence the loop; a read error also ends as
    // time_file_short.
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
    // The first match wins, so rows must be in order of time. A row ends just before its end_time,
    // and 0 makes it open-ended.
    if (row.end_time > start_time || row.end_time == 0) return row.session_minutes[time_class];
  }
  return rules.late_session_minutes[time_class];
}
