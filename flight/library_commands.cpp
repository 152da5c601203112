#include <cstddef>

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/errors.h"
#include "flight/flight_state.h"
#include "flight/library.h"
#include "flight/listing_page.h"
#include "flight/sensor_arguments.h"
#include "flight/sensor_commands.h"
#include "flight/star_systems.h"

namespace {

constexpr int library_list_page = 10;

// The report of the system, now loaded; the planet is checked against that system, whose
// planets may differ from those of the one the ship is in, and one it lacks means them all.
void report_on_loaded_system(int planet) {
  library_report(planet != all_planets && loaded_planet_exists(planet) ? planet : all_planets);
}

}  // namespace

void library_list_command() {
  show_listing(library_list_page, library_list_lines(game().roster.explored));
}

void library_command() {
  const int star = read_star_argument(flight().command.words[1]);
  if (star == no_argument) {
    show_error(flight_error::bad_star);
    return;
  }
  if (game().roster.explored[static_cast<std::size_t>(star)] == 0) {
    show_error(flight_error::not_probed);
    return;
  }
  const int planet = read_planet_argument(flight().command.words[2]);
  const int previous = game().system.number;
  use_system(star);
  report_on_loaded_system(planet == no_argument ? all_planets : planet);
  if (previous >= 0 && previous < star_count) use_system(previous);
}
