/*
 * Gives the door its time of day through a replaceable clock, the system's unless another is
 * installed; read_timer bypasses it and reads the monotonic clock directly.
 */
#include "clock.h"

#include <cstdio>
#include <ctime>

namespace {

class system_clock final : public clock_source {
 public:
  std::time_t wall_time() override { return std::time(nullptr); }
  std::int64_t monotonic_ms() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
  int wait(pollfd* fds, nfds_t count, std::int64_t timeout_ms) override {
    return ::poll(fds, count, static_cast<int>(timeout_ms));
  }
};

system_clock the_system_clock;
clock_source* installed = nullptr;

}  // namespace

clock_source& door_clock() { return installed != nullptr ? *installed : the_system_clock; }

// Only the pointer is kept, so the clock must outlive its use; nullptr brings the system clock
// back.
void set_door_clock(clock_source* clock) { installed = clock; }

std::int32_t seconds_since_midnight() {
  const std::time_t now = door_clock().wall_time();
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void current_date_string(char* buffer) {
  const std::time_t now = door_clock().wall_time();
  std::tm local{};
  localtime_r(&now, &local);
  // In the C locale this fills the 12 bytes exactly: 11 characters, a one-digit day padded with a
  // blank, and the NUL.
  std::strftime(buffer, 12, "%b %e %Y", &local);
}

std::uint16_t read_timer() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Folds the higher bits of the nanoseconds into the low 16: a value that varies, not a measure
  // of time.
  return static_cast<std::uint16_t>(now.tv_nsec ^ (now.tv_nsec >> 16));
}
