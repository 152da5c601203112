/*
 * Carries out the flight commands for scooping fuel, listing colonies, the assault barge and
 * self-destruction. Fuel goes straight into the player's entry in the object table, while a barge
 * change is worked out on the roster record and copied back to the entry. Destroying the barge or
 * the ship first asks for a confirming key.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "colonies/colony_locations.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/roster_refresh.h"
#include "door/door.h"
#include "drydock/design_rules.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_page_window.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/listing_page.h"
#include "flight/orbited_colony.h"
#include "flight/planet_commands.h"

namespace {

constexpr std::int16_t fuel_atmosphere = 2;
constexpr std::int64_t fuel_per_tank = 250000;

// Asks on the command row; true for Y.
bool confirmed(const char* question) {
  begin_on_command_row();
  door_printf("%s%s", colour_code(5), question);
  const int key = get_key_from("", true);
  clear_command_row();
  // The row is already cleared here, whatever the answer; a key other than Y counts as no.
  return to_upper(key) == 'Y';
}

void scuttle_barge(ship_record& ship) {
  ship.barge_hulls = 0;
  ship.barge_engaged = 0;
  ship.barge_mercenaries = 0;
  ship.barge_fighters = 0;
  ship.barge_crew_quarters = 0;
  ship.barge_fighter_bays = 0;
  // Comes last, so that the figures are worked out for a ship already without its barge.
  recompute_performance(ship, false);
}

void report_barge(const ship_record& ship) {
  if (ship.barge_engaged != 0) {
    show_report({"Your Assault Barge is", "being towed by your ship."});
    return;
  }
  // The colony record in the game state is loaded for the barge's planet, because the message
  // takes star and planet from there.
  load_colony(ship.barge_planet);
  clear_messages();
  set_message(0, "Your Assault Barge is");
  set_message(1, "docked on Star %d, Planet %d.", game().colony.system, game().colony.planet);
  show_messages(6);
}

void show_colony_page(bool from_start) {
  flight_page_window window;
  colony_locations(from_start, flight().popups.colony_list_entry, own_object(), window);
}

}  // namespace

void fuel_command() {
  const planet_entry* planet = orbited_planet();
  if (planet == nullptr) return;
  if (planet->atmosphere != fuel_atmosphere) {
    show_error(flight_error::no_fuel_present);
    return;
  }
  space_object& ship = own_object();
  const std::int64_t room = game().roster.ship.fuel_tanks * fuel_per_tank - ship.fuel;
  // A roll of 700 gives (700 + 500) * 100 = 120000, reported as 1200 units. The free room caps it,
  // and the outer max keeps a ship above its capacity from losing fuel.
  const std::int64_t scoop =
      std::max(std::int64_t{0}, std::min(std::int64_t{roll_dice(1, 1500) + 500} * 100, room));
  ship.fuel += static_cast<std::int32_t>(scoop);
  clear_messages();
  set_message(0, " Scooped up %ld units of fuel.", static_cast<long>(scoop / 100));
  show_messages(6);
}

// A colony lost on another node leaves the list there: the stored list is the one to show.
void bases_command() {
  take_in_roster_changes();
  show_colony_page(true);
}

void continue_bases() { show_colony_page(false); }

void barge_command() {
  ship_record& ship = game().roster.ship;
  if (ship.barge_hulls == 0) {
    show_error(flight_error::none_aboard);
    return;
  }
  // With no argument the first character is '\0', so the command just reports.
  if (std::toupper(static_cast<unsigned char>(flight().command.words[1][0])) != 'D') {
    report_barge(ship);
    return;
  }
  if (!confirmed("Destroy your barge? ")) return;
  // The speed figures belong to the table entry while flying: worked out on the record, they
  // go back into the entry.
  copy_own_entry();
  scuttle_barge(ship);
  // Assigns the space_object part alone; the barge fields stay in the record, which is stored
  // next.
  own_object() = static_cast<const space_object&>(ship);
  store_own_ship();
}

void self_destruct_command() {
  if (!confirmed("Self-destruct? ")) return;
  // Nothing is blown up here: the ship is left without hull points, and the killer's name is
  // emptied.
  game().roster.ship.hull_points = 0;
  game().killer_name[0] = '\0';
}
