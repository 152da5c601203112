#pragma once

#include <cstdint>

#include "core/records.h"

// Missile objects and probes: entries of the flight object table that fly by the common
// movement step. A missile chases the object it was aimed at from frame to frame; a probe
// flies to a star and reports it.

// A missile or probe target value: a ship's number, or 1000 + the owner of a missile or probe.
inline constexpr int small_target_values = 1000;
// The farthest a missile can be aimed.
inline constexpr std::int32_t missile_reach = 30000;
// The fuel a probe takes from the ship, and the fuel it flies on.
inline constexpr std::int32_t probe_fuel = 5000;

// The first free entry of the table that is not the player's own, or -1.
int free_small_entry();

// A missile object of count missiles from the launching entry, aimed at the nearest object
// with the target value in the same frame within reach; false (no entry taken) otherwise.
bool launch_missiles(int launcher, int target_value, int count);
// The nearest used object that carries the missile's target value, or flight_object_count.
int find_target(int missile);
// Re-aims the missile at the object it chases or one that carries its target value; false
// when there is none.
bool track_target(space_object& missile);
// A probe from the launching entry to the star, in table entry slot (which must be free).
void launch_probe(int launcher, int star, int slot);
