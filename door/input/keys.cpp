/*
 * Turns the raw key wait into keys for the rest of the door. get_key and poll_key hand a guard
 * result to handle_guard, which ends the door or, after the time warning, lets them go on. The
 * timed waits alternate poll_key with wait_for_sources, while door_delay waits for time alone and
 * leaves typed keys in the line. Handlers and the decoder's pending keys live in the process-wide
 * door state.
 */
#include "door/input/keys.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "door/door_state.h"
#include "door/entry.h"
#include "door/input/clock.h"
#include "door/input/key_codes.h"
#include "door/input/key_wait.h"
#include "door/line/line_signals.h"
#include "door/screen/console_keys.h"
#include "door/screen/output.h"

namespace {

// time_guard has cleared warning_pending by now, so a handler that itself waits for a key is not
// warned again. The delay after each bell sends it out and keeps the three a second apart.
void warn_time_running_out(void (*handler)(std::int16_t)) {
  if (handler != nullptr) handler(guard_time_warning);
  for (int bell = 0; bell < 3; ++bell) {
    door_printf("\a");
    door_delay(1);
  }
}

// Ends the door for every guard result but the warning, after which the wait goes on.
void handle_guard(int result) {
  auto* const handler = door_state_of_process().time_warning_handler;
  switch (result) {
    case guard_carrier_lost:
      fatal_error("Error: Loss of carrier.");
    case guard_no_activity:
      fatal_error("Error: No keyboard activity.");
    case guard_time_warning:
      warn_time_running_out(handler);
      return;
    case guard_time_exhausted:
      if (handler != nullptr) handler(guard_time_exhausted);
      fatal_error("Error: Game connect time exhausted.");
    default:
      return;
  }
}

}  // namespace

// Masking with 0x7f keeps the result in 0 to 127, so it can't be taken for a negative guard
// result. Without a handler 0xe1 becomes 0x61, 'a'.
int local_key_result(int key) {
  const sysop_key_handler handler = door_state_of_process().sysop_key_handler;
  if (caller_online() && handler != nullptr) {
    return handler(key) & 0x7f;
  }
  return key > 0xff ? 0 : key & 0x7f;
}

int read_local_key() { return local_key_result(console::read_key()); }

int get_key() {
  for (;;) {
    const int result = raw_key_wait();
    if (result >= 0) return result;
    handle_guard(result);
  }
}

int poll_key() {
  // Carrier comes first because time_guard uses up the warning when it reports it.
  const int guard = carrier_lost() ? guard_carrier_lost : time_guard();
  if (guard != 0) handle_guard(guard);
  // take_caller_bytes looks just at bytes the line has taken in, so the line must be pumped before
  // it.
  if (connection* line = caller_line()) line->pump();
  if (console::key_waiting()) return 1;
  connection* line = caller_line();
  // The decoded key stays in the decoder, where the next raw_key_wait finds it.
  return line != nullptr && take_caller_bytes(*line) == caller_input::key ? 2 : 0;
}

namespace {

// With idle_since, the inactivity limit counts from that time of day.
int wait_until_key(std::int64_t timeout_ms, std::optional<std::int32_t> idle_since) {
  // What the caller is to see while the time passes leaves now, even when a key ends the wait.
  send_pending_output();
  const std::int64_t deadline = door_clock().monotonic_ms() + timeout_ms;
  for (;;) {
    if (const int source = poll_key(); source != 0) return source;
    if (idle_since && inactive_since(*idle_since)) handle_guard(guard_no_activity);
    const std::int64_t left = deadline - door_clock().monotonic_ms();
    if (left <= 0) return 0;
    // The sleep is cut at the next guard deadline: with 600 seconds left and the warning due in
    // 40, it sleeps 40 seconds and poll_key then gives the warning.
    wait_for_sources(std::min(left, guard_timeout_ms(idle_since)));
  }
}

}  // namespace

int wait_for_key(std::int64_t timeout_ms) { return wait_until_key(timeout_ms, std::nullopt); }

int wait_for_key_watching_activity(std::int64_t timeout_ms, std::int32_t idle_since) {
  return wait_until_key(timeout_ms, idle_since);
}

int check_pause() {
  if (poll_key() == 0) return 0;
  int key = get_key();
  if (key == key_ctrl('S')) {
    // Keys other than Ctrl-Q are dropped here, and get_key's guards still run during the hold.
    do {
      key = get_key();
    } while (key != key_ctrl('Q'));
  }
  return key;
}

int get_key_from(const char* allowed, bool echo) {
  const bool any = allowed == nullptr || allowed[0] == '\0';
  for (;;) {
    const int key = to_upper(get_key());
    // strchr also finds the closing NUL, so without the test for 0 a sysop key already handled
    // would count as allowed. Letters in allowed must be upper case to match.
    if (any || (key != 0 && std::strchr(allowed, key) != nullptr)) {
      if (echo) door_printf("%c\r\n", key);
      return key;
    }
  }
}

int to_upper(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

char* upper_string(char* text) {
  for (char* c = text; *c != '\0'; ++c) *c = static_cast<char>(to_upper(*c));
  return text;
}

void wait_watching_line(std::int64_t timeout_ms, int other_fd) {
  connection* line = caller_line();
  // Keys typed meanwhile wait in the line's ring for the next key wait; the line stays watched
  // so that a caller who hangs up, on any kind of line, ends the wait.
  const bool watch_line = line != nullptr && line->input_fd() >= 0;
  pollfd watch[3];
  nfds_t count = 0;
  if (hangup_fd() >= 0) watch[count++] = {hangup_fd(), POLLIN, 0};
  if (watch_line) watch[count++] = {line->input_fd(), POLLIN, 0};
  if (other_fd >= 0) watch[count++] = {other_fd, POLLIN, 0};
  door_clock().wait(watch, count, timeout_ms);
  // Takes the bytes off the descriptor; left there, they would end the next wait at once and make
  // door_delay spin.
  if (watch_line) line->pump();
}

int door_delay(int seconds) {
  send_pending_output();
  if (connection* line = caller_line()) line->drain();
  clock_source& clock = door_clock();
  // Counted from after the drain, so slow output does not shorten the pause. A typed key ends a
  // single wait early, and the loop then waits out the remainder.
  const std::int64_t deadline = clock.monotonic_ms() + std::int64_t{seconds} * 1000;
  for (std::int64_t left = deadline - clock.monotonic_ms(); left > 0 && !carrier_lost();
       left = deadline - clock.monotonic_ms()) {
    wait_watching_line(left, -1);
  }
  return 0;
}

void set_time_warning_handler(void (*handler)(std::int16_t code)) {
  door_state_of_process().time_warning_handler = handler;
}

void set_sysop_key_handler(sysop_key_handler handler) {
  door_state_of_process().sysop_key_handler = handler;
}
