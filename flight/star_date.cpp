/*
 * Formats the clock's wall time as a star date into the display state, cut to fit.
 */
#include "core/star_date.h"

#include <cstdio>

#include "door/door.h"
#include "flight/display.h"
#include "flight/flight_state.h"

void show_star_date() {
  char(&field)[sizeof flight().display.star_date] = flight().display.star_date;
  std::snprintf(field, sizeof field, "%s", star_date_text(door_clock().wall_time()).c_str());
}
