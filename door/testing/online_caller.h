#pragma once

#include "door/door.h"
#include "door/door_state.h"
#include "door/testing/fake_connection.h"

// A caller online on a fake line with an hour left, for code that runs a session outside a test
// fixture (the benchmarks). The door's state is put back as it was found when it goes.
class online_caller {
 public:
  online_caller() {
    door_state& door = door_state_of_process();
    door.online = 1;
    door.line = &line;
    door.end_time = seconds_since_midnight() + 3600;
  }
  ~online_caller() { reset_door_state(); }
  online_caller(const online_caller&) = delete;
  online_caller& operator=(const online_caller&) = delete;

  fake_connection line;
};
