#pragma once

#include "flight/movement_events.h"

inline constexpr std::int16_t ship_object = 1;
inline constexpr std::int16_t missile_object = 2;
inline constexpr std::int16_t probe_object = 5;

// One movement step for every used entry of the table, in table order: each covers the wall
// time since the object's own stamp, so the number of steps does not change how far it goes.
void move_all(const movement_context& context);
