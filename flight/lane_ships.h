#pragma once

#include <vector>

#include "community/space_lanes.h"

// This node's computer ships as the Space Lanes report takes them, in table order.
std::vector<lane_ship> computer_ship_lanes();
