#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/door_state.h"
#include "door/input/keys.h"
#include "door/input/menus.h"
#include "door/screen/output.h"
#include "door/testing/fake_clock.h"
#include "door/testing/fake_connection.h"

// A test with a caller online on a fake line, a fake clock at noon and an hour of time left.
// The door's state is put back as it was found afterwards.
class session_fixture : public ::testing::Test {
 protected:
  session_fixture() {
    door_state& state = door_state_of_process();
    state.online = 1;
    state.line = &line;
    state.start_time = seconds_since_midnight();
    state.end_time = state.start_time + 3600;
    reset_caller_stream();
  }
  ~session_fixture() override { reset_door_state(); }

  door_state& state() { return door_state_of_process(); }
  static int occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
      ++count;
    }
    return count;
  }
  // Sets the clock to a time of day (hh, mm, ss) without moving the caller's times.
  void at_time(int hour, int minute, int second) {
    time.clock.set_time_of_day(hour, minute, second);
  }

  scoped_fake_clock time;
  fake_connection line;
};
