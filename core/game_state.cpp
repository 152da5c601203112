/*
 * Holds the process's single game_state, created on the first call.
 */
#include "core/game_state.h"

game_state& game() {
  static game_state instance;
  return instance;
}
