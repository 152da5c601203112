#pragma once

#include <cstdint>
#include <span>

// One computer-controlled ship as the Space Lanes report lists it.
struct lane_ship {
  std::int16_t owner = 0;  // its ship number: 900 and above Skree, below Imperial
  std::int16_t hulls = 0;
  bool in_space = false;  // its flight object is in use
};

// Lists the computer ships now in space, in table order, paged.
void space_lanes(std::span<const lane_ship> ships);
