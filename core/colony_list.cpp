#include "core/colony_list.h"

#include "core/data_files.h"
#include "core/game_state.h"

bool colony_entry_held(int slot, std::int16_t number) {
  if (number < 0 || number >= game().colony_count) return false;
  load_colony(number);
  return game().colony.owner == slot;
}
