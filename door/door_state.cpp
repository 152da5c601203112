#include "door/door_state.h"

door_state& door_state_of_process() {
  static door_state state;
  return state;
}
