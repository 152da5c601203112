#pragma once

#include <poll.h>
#include <sys/epoll.h>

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
  // The same wait on an epoll set: the number of ready events put into events. Unless a clock
  // waits in epoll_wait itself, the set's descriptor goes through wait().
  virtual int wait_events(int epoll_fd, epoll_event* events, int max_events,
                          std::int64_t timeout_ms);
  // A fast-changing 16-bit count, the seed of the dice.
  virtual std::uint16_t timer_count();
};

// The system clock, unless a test installed one or the end-to-end harness started the program
// with a clock it drives (clock_driven.h).
clock_source& door_clock();
// Installs a clock (nullptr restores the starting one). The door does not own it.
void set_door_clock(clock_source* clock);

// Seconds since local midnight.
std::int32_t seconds_since_midnight();
// Today as "Mmm dd yyyy" (11 characters) into a buffer of at least 12.
void current_date_string(char* buffer);
// The current clock's timer_count, used as a random seed.
std::uint16_t read_timer();
