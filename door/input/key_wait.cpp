#include "door/input/key_wait.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "door/door_state.h"
#include "door/input/clock.h"
#include "door/input/keys.h"
#include "door/line/line_signals.h"
#include "door/screen/console_keys.h"
#include "door/screen/output.h"
#include "door/sysop/node_console.h"

namespace {

constexpr std::int32_t seconds_per_day = 86400;
// A line that reports a byte it then cannot give is asked again only after this pause.
constexpr std::int64_t unreadable_retry_ms = 100;
// How long the rest of a begun UTF-8 sequence may take to arrive.
constexpr std::int64_t sequence_timeout_ms = 50;
// No wait is longer than this, so a changed wall clock is noticed soon.
constexpr std::int32_t longest_wait_seconds = 3600;

// A time of day below the reference lies on the next day.
std::int32_t since(std::int32_t reference, std::int32_t now) {
  return now < reference ? now + seconds_per_day : now;
}

}  // namespace

connection* caller_line() { return caller_online() ? door_state_of_process().line : nullptr; }

bool carrier_lost() {
  // A hang-up or termination signal ends every session, local ones too.
  if (hangup_received()) return true;
  if (!caller_online()) return false;
  connection* line = door_state_of_process().line;
  return line == nullptr || !line->carrier();
}

int time_guard() {
  if (!caller_online()) return 0;
  door_state& state = door_state_of_process();
  const std::int32_t now = since(state.start_time, seconds_since_midnight());
  if (now > state.end_time) return guard_time_exhausted;
  if (state.warning_pending && now > std::int64_t{state.end_time} - warning_lead) {
    state.warning_pending = false;
    return guard_time_warning;
  }
  return 0;
}

bool inactive_since(std::int32_t since_time) {
  return since(since_time, seconds_since_midnight()) > since_time + inactivity_limit;
}

std::int64_t guard_timeout_ms(std::optional<std::int32_t> wait_start) {
  const std::int32_t now = seconds_since_midnight();
  // In 64 bits: a drop file may give an end of time at either end of the 32-bit range.
  std::int64_t left = longest_wait_seconds;
  if (wait_start) {
    left =
        std::min(left, std::int64_t{*wait_start} + inactivity_limit + 1 - since(*wait_start, now));
  }
  if (caller_online()) {
    const door_state& state = door_state_of_process();
    const std::int64_t elapsed = since(state.start_time, now);
    const std::int64_t end = state.end_time;
    if (state.warning_pending) left = std::min(left, end - warning_lead + 1 - elapsed);
    left = std::min(left, end + 1 - elapsed);
  }
  return std::max<std::int64_t>(left, 1) * 1000;
}

caller_input take_caller_bytes(connection& line) {
  caller_key_decoder& keys = door_state_of_process().caller_keys;
  const std::int64_t deadline = door_clock().monotonic_ms() + sequence_timeout_ms;
  while (!keys.has_key()) {
    if (line.bytes_taken_in() > 0) {
      const int byte = line.receive_byte();
      if (byte < 0) return caller_input::unreadable;
      keys.feed(static_cast<std::uint8_t>(byte));
      continue;
    }
    if (!keys.partial()) break;
    const std::int64_t left = deadline - door_clock().monotonic_ms();
    if (left <= 0 || carrier_lost()) {
      keys.give_up();
      break;
    }
    wait_watching_line(left, -1);
  }
  return keys.has_key() ? caller_input::key : caller_input::none;
}

void wait_for_sources(std::int64_t timeout_ms) {
  send_pending_output();
  // Sending can find the line gone; its descriptors have then left the wait, so waiting now
  // would sleep through the hang-up until the timeout.
  if (carrier_lost()) return;
  const unsigned console_changes = node_console_generation();
  // The local keys first and the console's socket second: the wait's findings are read there.
  wait_set::sources watch = {{{console::input_fd(), POLLIN, console_changes},
                              {node_console_listen_fd(), POLLIN, console_changes}}};
  std::size_t count = 2;
  connection* line = caller_line();
  if (line != nullptr) {
    const auto identity = reinterpret_cast<std::uintptr_t>(line);
    std::array<pollfd, wait_set::slots - 2> line_fds{};
    const std::size_t given = line->wait_sources(line_fds.data(), line_fds.size());
    for (std::size_t i = 0; i < given; ++i)
      watch[count++] = {line_fds[i].fd, line_fds[i].events, identity};
    if (given == 0 && line->input_fd() >= 0) {
      const short events = line->has_queued_output() ? POLLIN | POLLOUT : POLLIN;
      watch[count++] = {line->input_fd(), events, identity};
    }
  }
  // The line's descriptors wake on a hang-up signal too.
  if (count == 2) watch[count] = {hangup_fd(), POLLIN, 0};
  const unsigned ready = door_state_of_process().key_sources.wait(watch, timeout_ms);
  if ((ready & 1u) != 0) console::note_readable();
  // A sysop console is looked for only when one knocks, never on every key.
  if ((ready & 2u) != 0) node_console_accept();
  if (line != nullptr) line->pump();
}

int raw_key_wait() {
  // The echo of the last key and the screen before this wait leave now.
  send_pending_output();
  const std::int32_t wait_start = seconds_since_midnight();
  for (;;) {
    if (carrier_lost()) return guard_carrier_lost;
    if (inactive_since(wait_start)) return guard_no_activity;
    if (const int guard = time_guard(); guard != 0) return guard;
    if (console::key_arrived()) return read_local_key();
    if (connection* line = caller_line()) {
      const caller_input input = take_caller_bytes(*line);
      if (input == caller_input::key) return door_state_of_process().caller_keys.take_key();
      if (input == caller_input::unreadable) {
        door_clock().wait(nullptr, 0, unreadable_retry_ms);
        continue;
      }
    }
    wait_for_sources(guard_timeout_ms(wait_start));
  }
}
