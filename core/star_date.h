#pragma once

#include <ctime>
#include <string>

// The galaxy's calendar on the local clock: a day is 12 watches of 30 spans (four minutes
// each), and each local year since the galaxy's year adds 366 days to day 2400.

// "w/ss/d": watch, span and day, as the status field and the colony report show it.
std::string star_date_text(std::time_t when);

// The time of day in front of the star date: "hh:mm w/ss/d", as messages are stamped.
std::string stamped_star_date(std::time_t when);
