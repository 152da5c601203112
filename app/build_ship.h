#pragma once

// A new ship for 10000 credits at an Imperial world or one of the player's colonies, chosen
// from a menu.
void build_ship();

// The purchase at a chosen planet: the system counts as explored, the bank pays what it can,
// the ship is placed and stored, and twice the unpaid part becomes debt spread evenly over the
// player's colonies (with no colonies it is forgiven).
void buy_ship_at(int system, int planet);

// Makes the player's ship a newly built one in orbit of the planet.
void place_new_ship(int system, int planet);

inline constexpr double new_ship_cost = 10000.0;
