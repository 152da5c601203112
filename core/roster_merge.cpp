/*
 * Merges two diverged copies of a roster record by comparing both with their common base and
 * changing mine in place. Colonies are matched by number, wherever they stand in the list.
 */
#include "core/roster_merge.h"

#include <algorithm>

namespace {

using colony_list = std::array<std::int16_t, colonies_per_player>;

bool lists(const colony_list& list, std::int16_t colony) {
  return std::find(list.begin(), list.end(), colony) != list.end();
}

// Removals run first, so an entry they free can take a colony added elsewhere.
void apply_colony_changes(const colony_list& base, const colony_list& on_disk, colony_list& mine) {
  for (const std::int16_t colony : base) {
    if (colony == no_colony || lists(on_disk, colony)) continue;
    std::replace(mine.begin(), mine.end(), colony, no_colony);
  }
  for (const std::int16_t colony : on_disk) {
    // The check against mine keeps a colony from being listed twice.
    if (colony == no_colony || lists(base, colony) || lists(mine, colony)) continue;
    // With no free entry the colony cannot be listed; its record still names its owner.
    const auto free = std::find(mine.begin(), mine.end(), no_colony);
    if (free != mine.end()) *free = colony;
  }
}

}  // namespace

void keep_changes_of_other_nodes(const roster_record& base, const roster_record& on_disk,
                                 roster_record& mine) {
  apply_colony_changes(base.colonies, on_disk.colonies, mine.colonies);
  // Base 1000, disk 1250 and mine 400 give 650.
  mine.bank_credits += on_disk.bank_credits - base.bank_credits;
  for (std::size_t i = 0; i < mine.explored.size(); ++i) {
    if (mine.explored[i] == 0) mine.explored[i] = on_disk.explored[i];
  }
  mine.last_message_read = std::max(mine.last_message_read, on_disk.last_message_read);
}
