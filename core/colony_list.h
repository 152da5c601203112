#pragma once

#include <cstdint>

// An entry of a player's colonies list names that player's colony only while the colony's
// record still has the player as its owner: a revolt or a conquest on another node takes the
// colony before this node's copy of the list hears of it. Any other entry, and a number outside
// the galaxy's colonies, counts as empty. Loads the colony into game().colony when the number
// is in range, so the caller can go on with it.
bool colony_entry_held(int slot, std::int16_t number);
