#pragma once

#include <cstdint>

#include "flight/flight_state.h"

// The arguments of the sensor commands: a star, a planet or a ship, each typed as a number or
// as the letter A-Q the object list shows it at.

inline constexpr int no_argument = -1;

// The object-list entry at a one-letter word, any case; nullptr for any other word.
const letter_entry* letter_of(const char* word);

// A star 0-999, or a letter that shows a star (inside a system its own); no_argument otherwise.
int read_star_argument(const char* word);
// A planet number 0-7, or a letter that shows a planet; no_argument otherwise. Whether the
// planet exists is for the caller to check against the system it means.
int read_planet_argument(const char* word);
// The loaded star system has that planet, a number 0-7.
bool loaded_planet_exists(int planet);
// The ship a word names as a missile target: digits are a ship number (of any size, for the
// caller to check), -k is 1000 + k, a letter is its ship's number or 1000 + a missile's or
// probe's; no_argument otherwise.
int read_ship_argument(const char* word);
