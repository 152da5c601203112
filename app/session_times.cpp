/*
 * Adds this session to the day's usage from before it and fills in the record in memory; storing
 * it is left to the caller.
 */
#include "app/session_times.h"

#include <cstdio>

#include "core/records.h"
#include "door/door.h"

void get_session_times(roster_record& record) {
  const day_usage before = usage_before_session();
  char today[12];
  current_date_string(today);
  std::snprintf(record.last_call_date, sizeof record.last_call_date, "%s", today);
  record.last_exit_time = seconds_since_midnight();
  record.time_used_today = static_cast<std::int32_t>(before.seconds) + seconds_played_since_start();
  // before.calls leaves this session out: 2 earlier calls give 3.
  record.calls_today = static_cast<std::int16_t>(before.calls + 1);
  record.menu_style = expert_mode() ? 1 : 0;
  record.in_use = 0;
}
