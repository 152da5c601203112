#pragma once

#include <cstdint>

// Computer ships numbered from here on are Skree, the ones below Imperial.
inline constexpr std::int16_t first_skree_number = 900;

// How big a ship is and how much of its hull is left, as SIZ reports it.
struct ship_size {
  std::int16_t hulls = 0;
  std::int32_t hull_points = 0;
};

// The living computer ship with that number; false when no computer ship carries it.
bool computer_ship_size(int number, ship_size& size);
