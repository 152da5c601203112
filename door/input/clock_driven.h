#pragma once

#include <cstdint>
#include <string>

#include "door/input/clock.h"

// A door clock that an end-to-end test drives through a socket it hands the program, so that
// minutes of game time pass in a moment and a world can stand still while the test looks at
// it. Time runs as the clock underneath runs, moved on by what the test sends:
//   "+N\n"   time jumps N milliseconds ahead
//   "hold\n" time stands still until "run\n" (jumps still move it)
//   "run\n"  time runs again from where it stood
// After each batch of these the clock answers one "." the next time the program has nothing
// to do but wait, so the test knows the program has caught up. Lines it cannot read are
// ignored. The dice are seeded alike in every driven run, so a test that holds the clock sees
// the same game each time. The end-to-end harness is the only user: it names the socket in
// VL_TEST_CLOCK_FD.
class driven_clock final : public clock_source {
 public:
  // fd: a non-blocking socket, which the clock then owns; base: where time and waits come from.
  driven_clock(int fd, clock_source& base);
  ~driven_clock() override;
  driven_clock(const driven_clock&) = delete;
  driven_clock& operator=(const driven_clock&) = delete;

  std::time_t wall_time() override;
  std::int64_t monotonic_ms() override;
  int wait(pollfd* fds, nfds_t count, std::int64_t timeout_ms) override;
  std::uint16_t timer_count() override;

 private:
  std::int64_t now_ms();
  void take_commands();
  void obey(const std::string& command);
  void acknowledge();

  int fd_;
  clock_source& base_;
  std::int64_t wall_start_ms_;
  std::int64_t monotonic_start_ms_;
  std::int64_t offset_ms_ = 0;
  bool held_ = false;
  std::int64_t held_at_ms_ = 0;
  bool answer_owed_ = false;
  std::string partial_;
};

// The driven clock over base when VL_TEST_CLOCK_FD names a socket this process holds, else
// nullptr. The setting is taken out of the environment so that no program the door starts
// sees it, and the socket is closed on exec.
clock_source* clock_from_environment(clock_source& base);
