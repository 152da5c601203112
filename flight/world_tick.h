#pragma once

#include <cstdint>

// One update of the world, in this order: every object moves (flight().steps.move_objects),
// the computer ships act (flight().steps.computer_ships_act), the map is rebuilt, the flight
// clock pays its points, the star date is refreshed and the changed fields are drawn.
void world_tick();
// With the perimeter on, both shields go up when an enemy is inside it and down otherwise.
void perimeter_check();
// Some object not the player's is in the ship's frame within range coordinate units.
bool enemy_within(std::int32_t range);
// The ship orbits a planet; with report, the not-in-orbit error says it does not.
bool in_orbit(bool report);
