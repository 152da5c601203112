#pragma once

#include "core/game_state.h"
#include "door/door.h"
#include "door/testing/fake_clock.h"
#include "door/testing/online_caller.h"
#include "flight/flight_state.h"
#include "tests/support/scratch_dir.h"

// A caller online for an hour on a fake line in a scratch directory, with fresh game and
// flight state: what every flight benchmark measures in.
struct flight_bench_session {
  flight_bench_session() {
    game() = game_state{};
    flight() = flight_state{};
  }

  scratch_dir here;
  scoped_fake_clock time;
  online_caller caller;
  fake_connection& line = caller.line;
};
