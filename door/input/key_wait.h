#pragma once

#include <cstdint>
#include <optional>

#include "door/line/connection.h"

// The raw key wait and the guards it shares with poll_key.

enum guard_result : int {
  guard_carrier_lost = -1,
  guard_no_activity = -2,
  guard_time_warning = -3,
  guard_time_exhausted = -4,
};

// Seconds without a key after which a wait ends the door.
constexpr std::int32_t inactivity_limit = 180;
// The warning comes when less than this many seconds are left.
constexpr std::int32_t warning_lead = 300;

// The caller's line while a caller is online, else nullptr.
connection* caller_line();
bool carrier_lost();
// guard_time_exhausted, guard_time_warning (once per run) or 0; only while a caller is online.
int time_guard();
// More than the inactivity limit has passed since the given time of day.
bool inactive_since(std::int32_t since_time);
// Milliseconds until a guard may next change its answer; with a wait start, the inactivity
// limit counts too.
std::int64_t guard_timeout_ms(std::optional<std::int32_t> wait_start);
// Blocks until a key source or the line needs attention, or timeout_ms has passed.
void wait_for_sources(std::int64_t timeout_ms);
// What the caller's bytes gave: a decoded key is ready, nothing yet, or the line reported a
// byte it then could not give.
enum class caller_input { none, key, unreadable };
// Decodes what the caller's line has taken in until a key is ready; the rest of a begun UTF-8
// sequence gets a short moment to arrive. The descriptor is read only by the waits.
caller_input take_caller_bytes(connection& line);
// What get_key gives for a key read from the local keyboard.
int local_key_result(int key);
// One key, or a guard result (-1 to -4) that ended the wait.
int raw_key_wait();
