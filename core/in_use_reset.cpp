/*
 * Loads the index, then clears in_use in the roster record of each slot with a user name.
 */
#include "core/in_use_reset.h"

#include "core/data_files.h"
#include "core/game_state.h"

void reset_in_use() {
  load_index();
  game_state& g = game();
  for (int slot = 0; slot < player_slots(); ++slot) {
    if (g.index[static_cast<std::size_t>(slot)].user_name[0] == '\0') continue;
    update_roster(slot, [](roster_record& r) { r.in_use = 0; });
  }
}
