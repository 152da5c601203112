#pragma once

#include <poll.h>

#include <cstdint>
#include <ctime>

// Where the door reads the time. Tests install a clock they move by hand.
class clock_source {
 public:
  virtual ~clock_source() = default;
  // Calendar time, as time() gives it.
  virtual std::time_t wall_time() = 0;
  // Milliseconds from any fixed moment; never goes backwards.
  virtual std::int64_t monotonic_ms() = 0;
  // Every wait of the door goes through here: poll() on the descriptors for at most the
  // timeout, with poll()'s result. A fake clock moves its time on instead of sleeping.
  virtual int wait(pollfd* fds, nfds_t count, std::int64_t timeout_ms) = 0;
};

clock_source& door_clock();
// Installs a clock (nullptr restores the system clock). The door does not own it.
void set_door_clock(clock_source* clock);

// Seconds since local midnight.
std::int32_t seconds_since_midnight();
// Today as "Mmm dd yyyy" (11 characters) into a buffer of at least 12.
void current_date_string(char* buffer);
// A fast-changing 16-bit value used as a random seed.
std::uint16_t read_timer();
