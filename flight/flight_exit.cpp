/*
 * Brings the player's ship from the flight object table back into the roster and settles what
 * happens when time runs out or the program ends during flight.
 */
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "flight/display.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"

// Only the space_object part is overwritten; the rest of the ship record stays as it is.
void copy_own_entry() {
  if (flight().own_slot == no_own_slot) return;
  static_cast<space_object&>(game().roster.ship) = own_object();
}

void store_own_ship() {
  copy_own_entry();
  store_roster();
}

void show_time_warning() {
  clear_messages();
  set_message(0, "\a>> Warning, less than 5 minutes <<");
  set_message(1, ">> of connect time left today!  <<\a");
  set_message(2, ">> If you have not logged out   <<");
  set_message(3, ">> of flight mode by then, your <<");
  set_message(4, ">> ship will be destroyed.      <<");
  show_messages(4);
}

void flight_time_handler(std::int16_t code) {
  flight_state& f = flight();
  if (code == -3) {
    f.time_warning_given = true;
    show_time_warning();
    return;
  }
  // Without an entry in the table there is no ship in flight to destroy.
  if (f.own_slot == no_own_slot) return;
  roster_record& roster = game().roster;
  roster.ship.hull_points = 0;
  own_object().free = 1;
  ++roster.deaths;
  // Comes last, because it copies the freed entry and writes the roster with the changes above.
  store_own_ship();
  // The door's closing message then stands on its own screen instead of over the map.
  clear_screen();
}

void flight_exit_handler() {
  copy_own_entry();
  game_state& g = game();
  if (!g.unauthorized_exit) return;
  g.roster.ship.hull_points = 0;
  log_error(false, "Player's ship destroyed because of unauthorized exit from flight mode.");
}
