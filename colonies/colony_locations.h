#pragma once

#include <cstdint>

#include "colonies/page_window.h"
#include "core/records.h"

// One page of the current player's colonies with their distance and heading from the ship:
// from the first colony, or (from_start false) from next_entry, the entry of the roster's
// colonies where the last page stopped; next_entry is left where the next page starts.
void colony_locations(bool from_start, int& next_entry, const space_object& ship,
                      page_window& window);
