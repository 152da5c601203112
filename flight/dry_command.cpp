#include "flight/dry_command.h"

#include <cstddef>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/door.h"
#include "drydock/dry_dock.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_clock.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"

namespace {

constexpr std::int32_t dock_safety_range = 10000;

// The colony below the ship, loaded into game().colony; false after the error popup.
bool load_orbited_colony() {
  const space_object& ship = own_object();
  std::int16_t number = no_colony;
  if (ship.planet >= 0 && ship.planet < planets_per_system) {
    load_system(ship.system);
    number = game().system.planets[static_cast<std::size_t>(ship.planet)].colony;
  }
  if (number < 0) {
    show_error(flight_error::no_docks);
    return false;
  }
  load_colony(number);
  const colony_record& c = game().colony;
  if (!port_open_to_player(c.owner, c.port_access)) {
    show_error(flight_error::no_permission);
    return false;
  }
  return true;
}

void warn_of_enemies() {
  clear_messages();
  set_message(0, "\a>> You have enemies within <<");
  set_message(1, ">> 50 AU -- you must stay  <<");
  set_message(2, ">> and fight...            <<");
  show_messages(1);
}

// The dock runs outside flight time: no time warning, and a hang-up there leaves the ship at
// the planet. While docked the ship record is the ship itself, so a door that ends in the dock
// stores the ship as the dock left it rather than the table entry from before.
bool visit_dock() {
  game_state& g = game();
  flight_state& f = flight();
  const bool away = g.unauthorized_exit;
  g.unauthorized_exit = false;
  set_time_warning_handler(nullptr);
  copy_own_entry();
  const std::int16_t own_slot = f.own_slot;
  f.own_slot = no_own_slot;
  const bool exit = dry_dock();
  f.own_slot = own_slot;
  own_object() = static_cast<const space_object&>(g.roster.ship);
  g.unauthorized_exit = away;
  free_missiles();
  reset_flight_timers();
  restamp_objects();
  return exit;
}

}  // namespace

bool port_open_to_player(std::int16_t owner, std::int16_t port_access) {
  const game_state& g = game();
  if (port_access == port_open_to_all) return true;
  if (port_access == port_owner_only) return owner == g.current_slot;
  return port_access == g.index[static_cast<std::size_t>(g.current_slot)].team;
}

void dry_dock_command() {
  flight_state& f = flight();
  f.air_superiority = false;
  if (!in_orbit(true) || !load_orbited_colony()) return;
  if (enemy_within(dock_safety_range)) {
    warn_of_enemies();
    return;
  }
  if (visit_dock()) {
    f.leave_requested = true;
    return;
  }
  full_redraw();
  set_time_warning_handler(flight_time_handler);
}
