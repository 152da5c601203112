#include "door/sysop/sysop_keys.h"

#include <cstdio>

#include "door/caller.h"
#include "door/door_state.h"
#include "door/input/clock.h"
#include "door/input/key_codes.h"
#include "door/input/key_wait.h"
#include "door/input/keys.h"
#include "door/screen/console.h"
#include "door/screen/console_keys.h"
#include "door/screen/output.h"
#include "door/sysop/sysop_chat.h"
#include "door/sysop/sysop_flags.h"

namespace {

constexpr int page_rounds = 10;
constexpr std::int64_t page_round_ms = 1000;
constexpr std::int32_t seconds_per_day = 86400;

// A flag is on only at '1'; any other value counts as off and is switched to '1'.
void toggle(char& flag, const char* disabled, const char* enabled) {
  local_print(flag == '1' ? disabled : enabled);
  flag = flag == '1' ? '0' : '1';
}

// Both messages are printed while the flag is '1': before it is cleared on the way off, after it
// is set on the way on.
void toggle_snoop() {
  door_state& door = door_state_of_process();
  if (door.snoop == '1') {
    local_print("\r\nSysOp snoop disabled...\r\n");
    console::blank();
    door.snoop = '0';
    return;
  }
  door.snoop = '1';
  local_print("\r\nSysOp snoop enabled...\r\n");
  draw_status_line();
  console::show_cursor();
}

// The time of day, taken as tomorrow's when it is earlier than the logon time.
std::int32_t now_since_logon(const door_state& door) {
  const std::int32_t now = seconds_since_midnight();
  // With a logon at 86000 and a clock of 100, this gives 86500.
  return now < door.start_time ? now + seconds_per_day : now;
}

// Shows whole minutes. With start 36000, end 39600 and now 37800, it prints 30 [60] with the time
// left, or just 60 without.
void show_user_time(bool with_left) {
  const door_state& door = door_state_of_process();
  const std::int32_t now = now_since_logon(door);
  char line[96];
  const long allowed = (long{door.end_time} - door.start_time) / 60;
  if (with_left) {
    std::snprintf(line, sizeof line, "\rUser time = %ld [%ld].\r\n",
                  (long{door.end_time} - now) / 60, allowed);
  } else {
    std::snprintf(line, sizeof line, "\rUser time = %ld...\r\n", allowed);
  }
  local_print(line);
}

int break_into_chat() {
  sysop_flags& flags = sysop_flags_of_process();
  if (flags.chat_running) return 0;
  door_printf("\r\nHi this is your SysOp. Sorry to break in and chat...\r\n");
  flags.chat_running = true;
  sysop_chat(14, 3, 7);
  flags.chat_running = false;
  return key_ctrl('L');
}

// One round of the page: local keys go through the key handler until the sysop answers with
// ESC, the round's time is up or the caller hangs up.
bool answered_within(std::int64_t timeout_ms) {
  clock_source& clock = door_clock();
  const std::int64_t deadline = clock.monotonic_ms() + timeout_ms;
  for (std::int64_t left = timeout_ms; left > 0 && !carrier_lost();
       left = deadline - clock.monotonic_ms()) {
    if (console::key_arrived()) {
      if (read_local_key() == key_escape) return true;
      continue;
    }
    // The wait also takes in a console that attaches during the page.
    wait_for_sources(left);
  }
  return false;
}

// With no console attached the page still runs its rounds: a sysop who attaches meanwhile
// can answer it.
bool may_page() {
  const sysop_flags& flags = sysop_flags_of_process();
  if (flags.page_always == '1') return true;
  return flags.available == '1' && within_paging_hours(seconds_since_midnight());
}

}  // namespace

int handle_sysop_key(int key) {
  sysop_flags& flags = sysop_flags_of_process();
  // Cleared for every key, even with no caller online, so the flag tells of a chat since the last
  // key.
  flags.chat_happened = false;
  if (!caller_online()) return key > 0xff ? 0 : key & 0x7f;
  door_state& door = door_state_of_process();
  switch (key) {
    case console::key_f4:
      toggle(flags.page_always, "\r\nSysOp annoy disabled...\r\n",
             "\r\nSysOp annoy enabled...\r\n");
      return 0;
    case console::key_f6:
      toggle(flags.available, "\r\nSysOp avail disabled...\r\n", "\r\nSysOp avail enabled...\r\n");
      return 0;
    case console::key_f9:
      toggle_snoop();
      return 0;
    case console::key_alt_f1:
      // One second back, so that the very next guard finds the time used up.
      door.end_time = now_since_logon(door) - 1;
      local_print("\rUser aborted...\r\n");
      return 0;
    case console::key_right:
      // Only the end moves, so the total allowance grows by a minute too.
      door.end_time += 60;
      show_user_time(true);
      return 0;
    case console::key_left:
      door.end_time -= 60;
      show_user_time(false);
      return 0;
    case console::key_f10:
      return break_into_chat();
    default:
      return key > 0xff ? 0 : key & 0x7f;
  }
}

// Up to ten rounds of one second, each with a bell for the sysop and a dot for the caller. After a
// hang-up the remaining rounds do not wait.
int page_sysop() {
  if (!caller_online() || !may_page()) return 0;
  for (int round = 0; round < page_rounds; ++round) {
    local_print("\a");
    door_printf(".");
    if (answered_within(page_round_ms)) {
      door_printf("\r\nSysOp in, go ahead...\r\n");
      return 1;
    }
  }
  return 0;
}
