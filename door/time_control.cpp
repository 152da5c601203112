/*
 * Holds a session to the sysop's time rules and tells how much time is played and left.
 * set_time_control_user must store the caller's record before check_time_control runs, because the
 * daily rules compare it with today. The check picks a class from the security level, then a
 * length from the start time, then applies the daily limits; a broken rule ends in fatal_error,
 * the others can only bring end_time forward. Times are seconds since midnight, and the door state
 * carries all of it between calls.
 */
#include "door/time_control.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "door/door_state.h"
#include "door/entry.h"
#include "door/input/clock.h"
#include "door/input/keys.h"
#include "door/time_file.h"

namespace {

// Turns a date such as "Jan 15 2024" into one number, here 2024 * 365 + 0 + 15 = 738775, whatever
// the letter case; -1 when it cannot be read.
int day_number(const char* date) {
  static constexpr const char* months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  static constexpr int days_before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  char month[4] = {};
  int day = 0;
  int year = 0;
  if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3) return -1;
  for (char& c : month) c = static_cast<char>(to_upper(c));
  const char* found = std::strstr(months, month);
  // Only offsets divisible by 3 start a month: "ANF" is found at 1 and refused, "MAR" at 6 is
  // month 2.
  if (found == nullptr || (found - months) % 3 != 0) return -1;
  return year * 365 + days_before[(found - months) / 3] + day;
}

// Seconds since midnight, taken to be on the next day when before the reference.
std::int32_t after(std::int32_t reference) {
  std::int32_t now = seconds_since_midnight();
  if (now < reference) now += 86400;
  return now;
}

void lower_end_time(std::int32_t candidate) {
  door_state& door = door_state_of_process();
  if (candidate < door.end_time) door.end_time = candidate;
}

void apply_daily_rules(const time_file& rules, int time_class) {
  door_state& door = door_state_of_process();
  char today[12];
  current_date_string(today);
  // A new day clears the counts and returns early, so neither the limits nor the waiting time hold
  // back its first session.
  if (day_number(today) != day_number(door.last_play_date)) {
    std::snprintf(door.last_play_date, sizeof door.last_play_date, "%s", today);
    door.seconds_used_today = 0;
    door.games_today = 0;
    return;
  }
  const int wait = rules.waiting_minutes[time_class];
  // With a logout at 49800 and a wait of 30 minutes, play is refused before 51600. In this and the
  // next two rules 0 switches the rule off.
  if (wait > 0 &&
      seconds_since_midnight() < static_cast<std::int64_t>(door.last_logout_time) + wait * 60) {
    fatal_error("You have not waited sufficient time between games.\r\nTry again later.");
  }
  const int games = rules.daily_games[time_class];
  if (games > 0 && door.games_today >= games) {
    fatal_error("You have exceeded your daily game limit.\r\nTry again tomorrow.");
  }
  const int minutes = rules.daily_minutes[time_class];
  if (minutes > 0) {
    if (door.seconds_used_today >= static_cast<std::uint32_t>(minutes) * 60) {
      fatal_error("You have exceeded your daily time limit.\r\nTry again tomorrow.");
    }
    // Start 50400, 60 minutes allowed and 2700 seconds used give an end of 51300. The check above
    // ensures that some time remains.
    lower_end_time(door.start_time + minutes * 60 -
                   static_cast<std::int32_t>(door.seconds_used_today));
  }
}

}  // namespace

void set_time_control_user(const char* last_play_date, std::uint32_t last_logout_time,
                           std::uint32_t seconds_used_today, std::uint16_t games_today) {
  door_state& door = door_state_of_process();
  std::snprintf(door.last_play_date, sizeof door.last_play_date, "%s", last_play_date);
  door.last_logout_time = last_logout_time;
  door.seconds_used_today = seconds_used_today;
  door.games_today = games_today;
}

void check_time_control() {
  door_state& door = door_state_of_process();
  // Stays -1 when there is no time file, which leaves the session's end as it was.
  door.time_class = -1;
  time_file rules;
  const int status = read_time_file(door.time_file_name, rules);
  if (status == time_file_missing) return;
  if (status == time_file_short) fatal_error("Error: Error in time control file");
  if (door.security_level < rules.minimum_level) {
    fatal_error(
        "Sorry, you have insufficient security to access this program.\r\n"
        "Please check with the SysOp for additional security.");
  }
  const int time_class = class_for_level(rules, door.security_level);
  door.time_class = static_cast<std::int16_t>(time_class);
  const int length = session_minutes(rules, time_class, door.start_time);
  if (length == 0) {
    fatal_error(
        "You do not have the access level to play during this time period.\r\nTry again later.");
  }
  lower_end_time(door.start_time + length * 60);
  apply_daily_rules(rules, time_class);
}

std::int32_t seconds_played_since_start() {
  return after(door_state_of_process().start_time) - door_state_of_process().start_time;
}

std::int32_t seconds_left_in_session() {
  const door_state& door = door_state_of_process();
  // Both sides count from the midnight before the start. With start 86000, end 89600 and the clock
  // at 100, now is taken as 86500 and 3100 seconds are left; the result is negative once the end
  // has passed.
  return door.end_time - after(door.start_time);
}

day_usage usage_before_session() {
  const door_state& door = door_state_of_process();
  char today[12];
  current_date_string(today);
  // Counts kept from another day are not today's (without a time file nobody reset them).
  if (std::strcmp(door.last_play_date, today) != 0) return {};
  return {door.seconds_used_today, door.games_today};
}
