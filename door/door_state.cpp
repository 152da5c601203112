/*
 * Holds the one door_state, built at first use, and resets it together with the graphics mode.
 */
#include "door/door_state.h"

#include "door/screen/output.h"

door_state& door_state_of_process() {
  static door_state state;
  return state;
}

void reset_door_state() {
  door_state_of_process() = door_state{};
  set_graphics_mode(0);
}
