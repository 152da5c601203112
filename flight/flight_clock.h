#pragma once

#include <cstdint>

#include "flight/flight_state.h"

// The flight's clocks. Rates in flight mode are per update period (UPDATE_THRESHOLD seconds);
// timers count wall-clock whole seconds in hundredths of that period.

inline constexpr std::int32_t full_period = 100;
// Hundredths of a period that earn one flight-time point.
inline constexpr std::int32_t point_period = 400;

// Wall-clock seconds since 1970, from the door's clock.
std::int32_t flight_now();
// Hundredths of a period since the timer's last reading (starting it first), which becomes now.
std::int32_t elapsed_hundredths(flight_timer& timer);
// Whole seconds after the timer's last reading at which elapsed_hundredths brings accumulated
// to a full period.
std::int32_t seconds_to_full_period(const flight_timer& timer);
void reset_flight_timers();
// Every object's next movement step starts from now.
void restamp_objects();
// Adds the clock timer's time to the accumulated flight time and pays a point per four periods.
void count_flight_time();
// After time spent away from the flight (a chat, the dock): nothing moves for that time.
void stop_world_clock();
