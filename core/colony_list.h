#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"

// An entry of a player's colonies list names that player's colony only while the colony's
// record still has the player as its owner: a revolt or a conquest on another node takes the
// colony before this node's copy of the list hears of it. Any other entry, and a number outside
// the galaxy's colonies, counts as empty. Loads the colony into game().colony when the number
// is in range, so the caller can go on with it.
bool colony_entry_held(int slot, std::int16_t number);

// Makes slot's list agree with the colony file: entries of colonies the slot no longer owns
// are emptied (a number outside the galaxy's colonies stays, telling nothing), and colonies it
// owns that the list lacks take its last free entries while there are any. A node killed between
// the stores of a conquest, a founding or a break-away leaves the two disagreeing; the player's
// next login settles it. True when the list changed; a colony file that cannot be read leaves the
// list to the steps that need the colonies.
bool settle_colony_list(int slot, std::array<std::int16_t, colonies_per_player>& list);
