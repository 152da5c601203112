/*
 * Compares a player's colonies list with the owners in the colony file, for one entry or for the
 * whole list.
 */
#include "core/colony_list.h"

#include <algorithm>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"

bool colony_entry_held(int slot, std::int16_t number) {
  // The range check comes first, so a bad number leaves game().colony untouched.
  if (number < 0 || number >= game().colony_count) return false;
  load_colony(number);
  return game().colony.owner == slot;
}

bool settle_colony_list(int slot, std::array<std::int16_t, colonies_per_player>& list) {
  std::vector<std::int16_t> owners;
  if (try_load_colony_owners(owners).failed()) return false;
  const auto before = list;
  const auto known = [&](std::int16_t number) {
    return number >= 0 && static_cast<std::size_t>(number) < owners.size();
  };
  const auto owned = [&](std::int16_t number) {
    return known(number) && owners[static_cast<std::size_t>(number)] == slot;
  };
  std::replace_if(
      list.begin(), list.end(), [&](std::int16_t n) { return known(n) && !owned(n); }, no_colony);
  for (std::size_t number = 0; number < owners.size(); ++number) {
    const auto colony = static_cast<std::int16_t>(number);
    // A colony already listed is passed over, so none is entered twice.
    if (!owned(colony) || std::find(list.begin(), list.end(), colony) != list.end()) continue;
    // The reverse search finds the last free entry: with 10 and 11 free, the first missing colony
    // takes 11 and the next 10.
    const auto free = std::find(list.rbegin(), list.rend(), no_colony);
    if (free == list.rend()) break;
    *free = colony;
  }
  return list != before;
}
