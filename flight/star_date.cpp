/*
 * Turns the door's wall clock, in local time, into the game's star date, either into the display
 * state for the status fields or into a caller's buffer behind the plain time.
 */
#include <cstdio>
#include <ctime>

#include "core/game_state.h"
#include "door/door.h"
#include "flight/display.h"
#include "flight/flight_state.h"

namespace {

std::tm local_now() {
  const std::time_t now = door_clock().wall_time();
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

void format_star_date(const std::tm& t, char* buffer, int size) {
  // Counting 366 days to every year keeps the number from repeating across a new year; 1 January
  // of galaxy_year is 2400.
  const int day = (t.tm_year - game().galaxy_year) * 366 + t.tm_yday + 2400;
  // For 13:30 the first part is 13 / 2 + 1 = 7 and the second (60 + 30) / 4 + 1 = 23.
  std::snprintf(buffer, static_cast<std::size_t>(size), "%2u/%02u/%-5u",
                static_cast<unsigned>(t.tm_hour / 2 + 1),
                static_cast<unsigned>(((t.tm_hour % 2) * 60 + t.tm_min) / 4 + 1),
                static_cast<unsigned>(day));
}

}  // namespace

void show_star_date() {
  char& first = flight().display.star_date[0];
  format_star_date(local_now(), &first, sizeof flight().display.star_date);
}

void full_star_date(char* buffer, int size) {
  const std::tm t = local_now();
  const int written =
      std::snprintf(buffer, static_cast<std::size_t>(size), "%02u:%02u ",
                    static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min));
  if (written > 0 && written < size) format_star_date(t, buffer + written, size - written);
}
