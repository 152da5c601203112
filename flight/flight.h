#pragma once

// Flight mode's interface for the rest of the game: the session and its exit handler
// (flight_session.h), the state with the world-tick step hooks and its accessor
// (flight_state.h), the world tick and its checks (world_tick.h), the command table and the
// handler signature (commands.h), the tactical display (display.h) and the computer ships
// (enemies.h).
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/enemies.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"
