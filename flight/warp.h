#pragma once

#include "flight/movement_events.h"

// Going from a star system's frame into the galaxy's.

// The least speed inside a system, in thousandths of light speed, that can go into warp.
inline constexpr std::int32_t warp_entry_speed = 900;

// True when the object is inside a system at 0.90 c or more and no planet or star is near
// enough to destroy it on entering warp.
bool clear_for_warp(const movement_context& context, const space_object& object);

// Puts the object at its star's place in the galaxy, the speed turned from thousandths of c
// into warp hundredths; AutoNav stays on.
void leave_system(const movement_context& context, space_object& object);
