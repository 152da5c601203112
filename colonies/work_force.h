#pragma once

#include "core/records.h"

// The two helpers every part of the colony economy shares: how the colonists are put to work
// and how content they are with it. Both work on the record they are given (usually
// game().colony) and touch nothing else.

// Sets bureaucrats from the tax rate, then spreads the remaining work force (at least 0.01)
// over the industries by the wanted shares, each capped by its capacity: workers refining
// cannot use move to mining, those the ship yards cannot use move to armaments, any other
// excess is left unemployed. The share fields become the actual shares; construction_share is
// the owner's setting and stays as it is.
void assign_work_force(colony_record& colony);

// The living standard from the industries' weights, troops, habitability, draft and tax rate;
// 0 with fewer than one colonist, never negative.
void compute_living_standard(colony_record& colony);
