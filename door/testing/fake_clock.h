#pragma once

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <utility>

#include "door/input/clock.h"

// A door clock for tests: time moves only when the door waits or the test advances it, and
// actions scheduled for a moment run when time reaches it. Real descriptors handed to wait
// are still looked at (without blocking), so pipes and ptys work with it.
class fake_clock final : public clock_source {
 public:
  // Starts on 15 January 2024 at the given local time of day.
  explicit fake_clock(int hour = 12, int minute = 0, int second = 0) {
    set_local_time(2024, 1, 15, hour, minute, second);
  }

  // Moves the calendar to the given local date and time; the monotonic time goes on.
  void set_local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    wall_ms_ = static_cast<std::int64_t>(std::mktime(&parts)) * 1000;
  }
  void set_time_of_day(int hour, int minute, int second) {
    set_local_time(2024, 1, 15, hour, minute, second);
  }

  std::time_t wall_time() override { return static_cast<std::time_t>(wall_ms_ / 1000); }
  std::int64_t monotonic_ms() override { return monotonic_ms_; }

  // Runs action once the clock has moved on by delay_ms.
  void at(std::int64_t delay_ms, std::function<void()> action) {
    events_.emplace(monotonic_ms_ + delay_ms, std::move(action));
  }

  // Moves time on by ms, running every action that falls due on the way.
  void advance(std::int64_t ms) {
    const std::int64_t target = monotonic_ms_ + ms;
    while (!events_.empty() && events_.begin()->first <= target) {
      move_to(events_.begin()->first);
      auto action = std::move(events_.begin()->second);
      events_.erase(events_.begin());
      action();
    }
    move_to(target);
  }

  // Without anything ready, time runs to the timeout or to the next scheduled action,
  // whichever comes first; an endless wait with nothing scheduled moves on one hour.
  int wait(pollfd* fds, nfds_t count, std::int64_t timeout_ms) override {
    ++waits_;
    if (const int ready = poll(fds, count, 0); ready != 0) return ready;
    std::int64_t step = timeout_ms < 0 ? std::int64_t{3600} * 1000 : timeout_ms;
    if (!events_.empty()) step = std::min(step, events_.begin()->first - monotonic_ms_);
    slept_ms_ += step;
    advance(step);
    return poll(fds, count, 0);
  }

  // How often the door waited, and for how long in all.
  int waits() const { return waits_; }
  std::int64_t slept_ms() const { return slept_ms_; }

 private:
  void move_to(std::int64_t monotonic) {
    wall_ms_ += monotonic - monotonic_ms_;
    monotonic_ms_ = monotonic;
  }

  std::int64_t wall_ms_ = 0;
  std::int64_t monotonic_ms_ = 1000000;
  std::multimap<std::int64_t, std::function<void()>> events_;
  int waits_ = 0;
  std::int64_t slept_ms_ = 0;
};

// Installs a fake clock for the lifetime of a test and restores the system clock after.
struct scoped_fake_clock {
  fake_clock clock;
  template <typename... Args>
  explicit scoped_fake_clock(Args... args) : clock(args...) {
    set_door_clock(&clock);
  }
  ~scoped_fake_clock() { set_door_clock(nullptr); }
  scoped_fake_clock(const scoped_fake_clock&) = delete;
  scoped_fake_clock& operator=(const scoped_fake_clock&) = delete;
};
