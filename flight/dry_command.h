#pragma once

#include <cstdint>

// DRY: from orbit into the planet's Dry Dock; back in orbit afterwards, or out of flight mode
// when the Captain exits to Central Command from there.
void dry_dock_command();

// Whether the colony lets the current player dock: open to all, the owner's own when only
// the owner may, or open to the player's team.
bool port_open_to_player(std::int16_t owner, std::int16_t port_access);
