#pragma once

#include "colonies/page_window.h"
#include "core/records.h"

// Rounds x up to a granularity that grows with it: tens, hundreds above 10000, thousands above
// a million, millions above a billion.
double approximate(double x);

// The survey page of planet 0-7 of the current star system, game().system, as the current
// player sees it; -1 only closes the page.
void planet_survey(int planet, page_window& window);

// The colony's port lets the current player in: open to all, his own colony, or open to the
// team the index names for him now (it is read afresh).
bool port_admits_player(const colony_record& c);
