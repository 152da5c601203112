/*
 * Linear scans over the index table in game(), which shows other nodes' changes only after
 * load_index has run again. A slot is in use exactly when its user name is not empty.
 */
#include "app/login_index.h"

#include <strings.h>

#include <cstring>

#include "core/data_files.h"
#include "core/game_state.h"

namespace {

const index_entry& entry(int slot) { return game().index[static_cast<std::size_t>(slot)]; }

bool used(int slot) { return entry(slot).user_name[0] != '\0'; }

// The comparison covers up to N characters and heeds letter case. An empty name would match unused
// slots, so callers pass a name that holds something.
template <std::size_t N>
int holder(char (index_entry::*field)[N], const char* name, int skip) {
  int found = -1;
  for (int slot = 0; slot < player_slots(); ++slot) {
    if (slot != skip && std::strncmp(entry(slot).*field, name, N) == 0) found = slot;
  }
  return found;
}

}  // namespace

int slot_of_user(const char* user_name) {
  for (int slot = 0; slot < player_slots(); ++slot) {
    if (used(slot) &&
        strncasecmp(entry(slot).user_name, user_name, sizeof entry(slot).user_name) == 0) {
      return slot;
    }
  }
  return -1;
}

int first_free_slot() {
  for (int slot = 0; slot < player_slots(); ++slot) {
    if (!used(slot)) return slot;
  }
  return -1;
}

int captain_name_holder(const char* name, int skip) {
  return holder(&index_entry::captain_name, name, skip);
}

int ship_name_holder(const char* name, int skip) {
  return holder(&index_entry::ship_name, name, skip);
}
