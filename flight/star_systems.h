#pragma once

#include "flight/movement_events.h"

// The one loaded star_system, as movement borrows it for objects in other systems.

bool in_star_system(const space_object& object);

// Makes the system the loaded one, reading it only when another one is loaded.
void use_system(int system);

// Brings back the player's own system after another object's step borrowed the record; in
// interstellar space there is none to bring back.
void restore_player_system(const movement_context& context);

// Sets the player's explored flag of the system and stores the player with the ship as it is.
void mark_explored(const movement_context& context, int system);
