#include "app/session_times.h"

#include <cstdio>
#include <cstring>

#include "core/records.h"
#include "door/door.h"

void get_session_times(roster_record& record) {
  const door_state& door = door_state_of_process();
  char today[12];
  current_date_string(today);
  // Counts kept from another day are not today's (without a time file nobody reset them).
  const bool same_day = std::strcmp(door.last_play_date, today) == 0;
  const std::uint32_t used_before = same_day ? door.seconds_used_today : 0;
  const int calls_before = same_day ? door.games_today : 0;
  std::snprintf(record.last_call_date, sizeof record.last_call_date, "%s", today);
  record.last_exit_time = seconds_since_midnight();
  record.time_used_today = static_cast<std::int32_t>(used_before) + seconds_played_since_start();
  record.calls_today = static_cast<std::int16_t>(calls_before + 1);
  record.menu_style = expert_mode() ? 1 : 0;
  record.in_use = 0;
}
