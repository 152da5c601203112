#pragma once

#include "core/records.h"
#include "flight/combatant.h"

// What a ship's movement step does besides moving, for the step's elapsed hundredths.

// Raised shields recharge at 10 a period and cost fuel, lowered ones at 20 for nothing; a
// shield whose cost the fuel cannot pay goes down.
void recharge_shields(combatant ship);
// One missile from stock into a launcher per full period gathered.
void auto_reload(combatant ship);

// The upkeep of a ship of the flight's table, the player's or a computer ship's.
void ship_upkeep(space_object& ship);
