#pragma once

#include "flight/movement_events.h"

// Movement and the helm commands on the flight's own object table, reporting in its message
// window.

// The movement step of a world tick for every object of the table, at the door clock's now.
void move_flight_objects();

// The flight's table, the player's entry and now, as the movement rules take them.
movement_context flight_movement();

// WAR, HEA and NAV from the command line's words.
void warp_command();
void heading_command();
void navigation_command();
