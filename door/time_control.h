#pragma once

#include <cstdint>

// The sysop's time control over a session: who may play now, for how long, and what the
// caller has used of the day.

// Reads the time control file and shortens the session (or ends the door) by its rules.
void check_time_control();
// The caller's record of earlier play, for the daily rules of check_time_control.
void set_time_control_user(const char* last_play_date, std::uint32_t last_logout_time,
                           std::uint32_t seconds_used_today, std::uint16_t games_today);
// Seconds the caller has played, with the midnight rule.
std::int32_t seconds_played_since_start();
// Seconds left until the session's end, with the same rule.
std::int32_t seconds_left_in_session();

// What the caller had played today before this session.
struct day_usage {
  std::uint32_t seconds = 0;
  int calls = 0;
};
// As set_time_control_user gave it; nothing when that was counted on another day.
day_usage usage_before_session();
