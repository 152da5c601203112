#include "app/session_run.h"

#include "app/central_command.h"
#include "app/login.h"
#include "app/session_files.h"
#include "app/session_notices.h"
#include "app/title_screen.h"
#include "community/bulletin.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"
#include "flight/flight.h"

namespace {

// A player without a ship starts from the figures of an empty hull.
void give_no_ship_defaults(ship_record& ship) {
  if (ship.hull_points != 0) return;
  ship.hulls = 3;
  ship.shield_power = 300;
}

// A ship in orbit takes the planet's position from its system; a system or planet number
// outside the galaxy (a damaged record) leaves the ship where it is.
void place_ship_in_its_system(ship_record& ship) {
  if (ship.system < 0 || ship.system >= star_count) return;
  load_system(ship.system);
  if (ship.planet < 0 || ship.planet >= planets_per_system) return;
  const planet_entry& at = game().system.planets[static_cast<std::size_t>(ship.planet)];
  ship.x = at.x;
  ship.y = at.y;
}

}  // namespace

void run_player_session(const char* user_name) {
  if (login(user_name)) {
    show_named_text_file(settings().intro_file, 7, "The intro file cannot be found.");
  }
  game_state& g = game();
  give_no_ship_defaults(g.roster.ship);
  place_ship_in_its_system(g.roster.ship);
  check_time_control();
  create_computer_ships();
  show_title_screen();
  show_bulletin(true);
  show_new_message_notices();
  g.unauthorized_exit = false;
  central_command();
}
