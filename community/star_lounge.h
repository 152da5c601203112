#pragma once

#include <vector>

#include "community/space_lanes.h"

// The Star Lounge of Central Command: the Message Center, Team Management, the Space Lanes, the
// Vote Standings, the Exploration Details and, where the caller's line can carry it, the status
// download. Returns to Central Command. The Space Lanes list the ships computer_ships gives: the
// ones this node flies.
void star_lounge(std::vector<lane_ship> (*computer_ships)());
