#pragma once

#include "core/records.h"

// The colony economy. Nothing runs in the background: a colony is brought up to date whenever
// the game looks at it, by simulating the real time since its last update in steps of at most
// 0.3 day. All functions work on the current colony, game().colony.

inline constexpr double longest_step_days = 0.3;

// Loads colony n, brings it up to date and stores it (Imperial worlds are refilled instead,
// unowned ones left alone). maintenance enables the daily sale of excess stock and the revolt
// check on the last step; only the daily maintenance sets it.
void update_colony(int n, bool maintenance);

// An Imperial world's stock, which never runs short: it is refilled at every update.
void stock_imperial_world(colony_record& colony);

// One step of t days; last is set on the final step of a maintenance update. Stores the
// colony at the end.
void simulation_step(double t, bool last);

// Invests the basic-industry output b of a step into the industries' capacities, in
// proportion to what each still lacks for the work force the owner wants it to have.
void grow_capacity(double b);
