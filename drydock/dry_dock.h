#pragma once

// The Dry Dock at the planet the ship orbits, for the colony in game().colony and the ship in
// game().roster: the Ship Yards, the bank, the repairs and the Assault Barge. The player's
// record is stored whenever a screen is left. True when the Captain chose to exit back to
// Central Command, false to return to orbit.
bool dry_dock();
