#pragma once

#include "core/records.h"

// The colony stocks a dock sells from and takes back into.

enum class stock_item { none, mercenaries, fighters, missiles, torpedoes, probes };

double& stock_of(colony_record& colony, stock_item item);
// What the colony lets go of: all of it to its owner, only what exceeds the threshold to
// anyone else; whole units, never below 0.
double stock_offer(const colony_record& colony, stock_item item, bool own_colony);
// The smaller of an offer and a bound; a bound that is not a number allows nothing.
double at_most(double offer, double bound);

// The treasury's side of a trade: paid is what the Captain paid (a buy-back is negative and
// never takes the treasury below 0), moved is what left the stock (negative for units back).
void settle_with_colony(colony_record& colony, stock_item item, double moved, double paid);
