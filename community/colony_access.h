#pragma once

#include <cstdint>

// Closes every colony of the Captain in slot to all but its owner ("Owner only"), as when the
// Captain leaves a team. The current player's record stays as it is.
void reset_colony_access(std::int16_t slot);
