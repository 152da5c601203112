/*
 * Supplies wall time, monotonic time and waits through one replaceable clock_source. door_clock
 * returns the source given to set_door_clock, else the one found in the environment, else the
 * system clock. The date and the seconds of the day are worked out from its wall time, so they
 * follow a substituted clock.
 */
#include "door/input/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "door/input/clock_driven.h"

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
    return after_signal(poll(fds, count, poll_timeout(timeout_ms)));
  }

  int wait_events(int epoll_fd, epoll_event* events, int max_events,
                  std::int64_t timeout_ms) override {
    return after_signal(epoll_wait(epoll_fd, events, max_events, poll_timeout(timeout_ms)));
  }

 private:
  // A negative timeout becomes -1, which waits without end. One above the int range is cut to
  // 2147483647 ms, about 24 days, instead of wrapping to a wrong value.
  static int poll_timeout(std::int64_t timeout_ms) {
    const std::int64_t limit = std::numeric_limits<int>::max();
    return static_cast<int>(timeout_ms < 0 ? -1 : (timeout_ms > limit ? limit : timeout_ms));
  }
  // A signal ends the wait early; the caller looks at its sources again as after a timeout.
  static int after_signal(int result) { return result < 0 && errno == EINTR ? 0 : result; }
};

// The system clock, or the clock a test harness drives when it started the program with one.
clock_source& starting_clock() {
  static system_clock system;
  // Static, so the environment is asked once, at the first use.
  static clock_source* const chosen = clock_from_environment(system);
  return chosen != nullptr ? *chosen : system;
}

clock_source* current_clock = nullptr;

std::tm local_now() {
  const std::time_t now = door_clock().wall_time();
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

clock_source& door_clock() { return current_clock != nullptr ? *current_clock : starting_clock(); }

void set_door_clock(clock_source* clock) { current_clock = clock; }

std::int32_t seconds_since_midnight() {
  // Every key wait asks several times; the local time is worked out once per second.
  static std::time_t known_second = -1;
  static std::int32_t known_value = 0;
  const std::time_t now = door_clock().wall_time();
  // Tests for a different second, not a later one, so a clock set back is also worked out afresh.
  if (now != known_second) {
    std::tm parts{};
    localtime_r(&now, &parts);
    known_second = now;
    // 13:05:09 gives 46800 + 300 + 9 = 47109.
    known_value = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
  }
  return known_value;
}

// The buffer needs 12 bytes: 11 characters and the end mark. The day is padded with a space, as in
// "Mar  5 2024", to keep that width.
void current_date_string(char* buffer) {
  static constexpr const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm parts = local_now();
  char text[32];
  std::snprintf(text, sizeof text, "%s %2d %04d", months[parts.tm_mon], parts.tm_mday,
                parts.tm_year + 1900);
  std::memcpy(buffer, text, 11);
  buffer[11] = '\0';
}

// For sources that define wait alone: an epoll descriptor polls as readable once it has events,
// which are then collected without waiting. Errors count as no events.
int clock_source::wait_events(int epoll_fd, epoll_event* events, int max_events,
                              std::int64_t timeout_ms) {
  pollfd set{epoll_fd, POLLIN, 0};
  if (wait(&set, 1, timeout_ms) <= 0) return 0;
  const int ready = epoll_wait(epoll_fd, events, max_events, 0);
  return ready < 0 ? 0 : ready;
}

std::uint16_t read_timer() { return door_clock().timer_count(); }

std::uint16_t clock_source::timer_count() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Keeps the low 16 bits of the nanoseconds and swaps their bytes, 0x1234 becoming 0x3412, so the
  // fastest-changing byte ends up on top.
  const auto count = static_cast<std::uint16_t>(now.tv_nsec & 0xffff);
  return static_cast<std::uint16_t>((count << 8) | (count >> 8));
}
