/*
 * Runs the planet survey in its own page window for the planet number in the command's second
 * word, once the player's ship is inside a star system and that planet exists there.
 */
#include "colonies/planet_survey.h"
#include "flight/commands.h"
#include "flight/errors.h"
#include "flight/flight_page_window.h"
#include "flight/flight_state.h"
#include "flight/sensor_arguments.h"
#include "flight/sensor_commands.h"
#include "flight/star_systems.h"

namespace {}  // namespace

void survey_command() {
  if (!in_star_system(own_object())) {
    show_error(flight_error::in_hyperspace);
    return;
  }
  const int planet = read_planet_argument(flight().command.words[1]);
  if (planet == no_argument || !loaded_planet_exists(planet)) {
    show_error(flight_error::no_such_planet);
    return;
  }
  flight_page_window window;
  planet_survey(planet, window);
}
