/*
 * Turns wall-clock seconds into hundredths of an update period and pays flight-time points from
 * them. A timer holds its last reading and an accumulated amount; reading it moves last_time,
 * while adding to accumulated is left to the caller, as count_flight_time does.
 */
#include "flight/flight_clock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

// The lower limit also keeps the divisions by this value away from zero.
std::int64_t update_threshold() { return std::clamp<long>(settings().update_threshold, 5, 15); }

std::int32_t saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Whole seconds since the timer's last reading, which becomes now.
std::int64_t seconds_since_reading(flight_timer& timer) {
  const std::int32_t now = flight_now();
  // Zero marks a timer that has not started, so its first reading counts no time.
  if (timer.last_time == 0) timer.last_time = now;
  const std::int64_t seconds = std::int64_t{now} - timer.last_time;
  timer.last_time = now;
  return seconds;
}

}  // namespace

std::int32_t flight_now() { return saturated(door_clock().wall_time()); }

std::int32_t elapsed_hundredths(flight_timer& timer) {
  return saturated(seconds_since_reading(timer) * full_period / update_threshold());
}

std::int32_t seconds_to_full_period(const flight_timer& timer) {
  const std::int64_t missing = std::max<std::int64_t>(0, full_period - timer.accumulated);
  // Rounds up: with 40 accumulated and a threshold of 7, (60 * 7 + 99) / 100 = 5 seconds, since 4
  // would bring only 57.
  return saturated((missing * update_threshold() + full_period - 1) / full_period);
}

void reset_flight_timers() {
  flight_state& f = flight();
  f.world_timer = {};
  f.clock_timer = {};
}

void restamp_objects() {
  const std::int32_t now = flight_now();
  for (space_object& object : flight().objects) {
    object.stamp_time = now;
    object.elapsed = 0;
  }
}

void count_flight_time() {
  flight_timer& timer = flight().clock_timer;
  timer.accumulated = saturated(std::int64_t{timer.accumulated} + elapsed_hundredths(timer));
  std::int32_t& points = game().roster.flight_time;
  // A long gap can pay several points, and the rest is kept: 950 gives two points and leaves 150.
  while (timer.accumulated >= point_period) {
    points = saturated(std::int64_t{points} + 1);
    timer.accumulated -= point_period;
  }
}

void stop_world_clock() {
  reset_flight_timers();
  restamp_objects();
  // Time away was no idle time at the keyboard either.
  flight().command.last_key_time = seconds_since_midnight();
}
