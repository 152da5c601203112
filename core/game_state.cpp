#include "core/game_state.h"

game_state::game_state() {
  for (space_object& object : objects) object.free = 1;
}

game_state& game() {
  static game_state instance;
  return instance;
}
