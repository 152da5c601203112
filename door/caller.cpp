#include "door/caller.h"

#include <cstdint>

#include "door/door_state.h"
#include "door/input/clock.h"
#include "door/input/key_wait.h"
#include "door/input/keys.h"
#include "door/screen/output.h"

namespace {

// How long the line must stay quiet after a transfer before its bytes count as keys again.
constexpr std::int64_t quiet_after_transfer_ms = 500;

// A receiver's last bytes (its answer to the sender's end of the session) may still be under
// way when the sender ends: what the line holds, and what follows until it has been quiet a
// moment, belongs to the transfer.
void discard_transfer_leftovers(connection& line) {
  clock_source& clock = door_clock();
  for (std::int64_t quiet_until = clock.monotonic_ms() + quiet_after_transfer_ms;
       line.carrier() && clock.monotonic_ms() < quiet_until;) {
    if (line.bytes_waiting() > 0) {
      while (line.bytes_waiting() > 0) line.receive_byte();
      quiet_until = clock.monotonic_ms() + quiet_after_transfer_ms;
    }
    wait_watching_line(quiet_until - clock.monotonic_ms(), -1);
  }
}

}  // namespace

bool caller_online() { return door_state_of_process().online != 0; }

bool lend_caller_line(int& in_fd, int& out_fd) {
  // The screen so far, with what the output holds back for the next byte (a clear, a cursor
  // placement), reaches the caller before another program writes to the line.
  send_pending_output();
  connection* line = caller_line();
  return line != nullptr && line->begin_transfer(in_fd, out_fd) == 0;
}

void return_caller_line() {
  connection* line = caller_line();
  if (line == nullptr) return;
  line->end_transfer();
  discard_transfer_leftovers(*line);
}
