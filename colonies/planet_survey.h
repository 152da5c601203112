#pragma once

#include "colonies/page_window.h"

// Rounds x up to a granularity that grows with it: tens, hundreds above 10000, thousands above
// a million, millions above a billion.
double approximate(double x);

// The survey page of planet 0-7 of the current star system, game().system, as the current
// player sees it; -1 only closes the page.
void planet_survey(int planet, page_window& window);
