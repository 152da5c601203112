#pragma once

#include <cstdint>

#include "core/records.h"

// Weapons striking flight objects: torpedoes at once along a heading in interstellar space,
// the laser at the nearest object along a heading inside a system, and missiles that reached
// their target. The player reads what its own weapons did and what hit it.

enum class weapon { torpedo, laser, missile, missile_pair };

// Damage a torpedo does, and the reach and width of its strike.
inline constexpr std::int32_t torpedo_reach = 4000;
inline constexpr int strike_width = 10;

// A hit of the firer's weapon on table entry target, travelling along direction.
void hit_object(const space_object& firer, int target, weapon kind, std::int32_t damage,
                int direction);
// Every object in interstellar space within reach whose bearing lies within the strike width
// of the heading is hit, in table order.
void torpedo_strike(const space_object& firer, int heading);
// The nearest object of the firer's system along the heading is hit.
void laser_strike(const space_object& firer, int heading);
// The missile object reached its target: the object it chases takes the hit.
void missile_hit(const space_object& missile);

// 100000 / distance, or 25000 at a distance below 4.
std::int32_t laser_damage(std::int32_t distance);
