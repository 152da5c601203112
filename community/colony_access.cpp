#include "community/colony_access.h"

#include <array>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr std::int16_t owner_only = -1;

using colony_list = std::array<std::int16_t, colonies_per_player>;

// Another Captain's list as it is on disk; read in the file's locked step so that nothing of
// the record held in memory here is disturbed.
colony_list colonies_of(std::int16_t slot) {
  game_state& g = game();
  if (slot == g.current_slot) return g.roster.colonies;
  colony_list colonies{};
  update_roster(slot, [&colonies](const roster_record& r) { colonies = r.colonies; });
  return colonies;
}

}  // namespace

void reset_colony_access(std::int16_t slot) {
  if (slot < 0 || slot >= player_slots()) return;
  const colony_list colonies = colonies_of(slot);
  game_state& g = game();
  for (const std::int16_t number : colonies) {
    if (number < 0 || number >= g.colony_count) continue;
    // One locked step per colony, and only while the Captain still owns it.
    const colony_store_batch locked;
    load_colony(number);
    if (g.colony.owner != slot) continue;
    g.colony.port_access = owner_only;
    store_colony(number);
  }
}
