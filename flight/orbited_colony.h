#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/records.h"
#include "flight/errors.h"

// The colony record named by the orbited planet, as the planet-side commands find it.

// The orbited planet, its system loaded into game().system; nullptr after the not-in-orbit error
// when the ship orbits none.
const planet_entry* orbited_planet();

// The number of the orbited planet's colony; -1 after the not-in-orbit error, or after the
// given error when the planet has no colony record.
std::int16_t orbited_colony(flight_error no_colony_error);

// The loaded colony, game().colony, is the current player's; otherwise the given error.
bool own_colony_or(flight_error error);

// Runs change on the player's colony below, brought up to date, under the colony file's lock
// from the load to the store, so that what other nodes do to it meanwhile survives; a colony
// not the player's gives not_owned_error. change returns false when it changed nothing, which
// stores nothing; the ship is stored after a change.
void change_own_colony(flight_error not_owned_error,
                       const std::function<bool(colony_record&)>& change);

// The lines in the message window in colour 6.
void show_report(std::initializer_list<const char*> lines);
// "value rest", the value rounded to a whole number.
std::string amount_text(double value, const char* rest);
