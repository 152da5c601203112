#pragma once

#include "door/door_state.h"

// For tests whose holders never let go by themselves: the wait for them ends soon.
class short_lock_deadline {
 public:
  short_lock_deadline() { door_state_of_process().lock_deadline_ms = 100; }
  ~short_lock_deadline() { door_state_of_process().lock_deadline_ms = saved_; }
  short_lock_deadline(const short_lock_deadline&) = delete;
  short_lock_deadline& operator=(const short_lock_deadline&) = delete;

 private:
  int saved_ = door_state_of_process().lock_deadline_ms;
};
