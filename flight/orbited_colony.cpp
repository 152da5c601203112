/*
 * Leads from the ship to the colony below it and lets a command change that colony. The ship's
 * planet and system numbers select a planet entry, the entry gives the colony number, and the
 * change then runs on game().colony. The results live in the shared game state, so the order of
 * loads matters. The remaining functions prepare text for the message window.
 */
#include "flight/orbited_colony.h"

#include <cstddef>
#include <cstdio>

#include "colonies/economy.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"

namespace {}  // namespace

const planet_entry* orbited_planet() {
  if (!in_orbit(true)) return nullptr;
  const space_object& ship = own_object();
  // Both numbers are checked before the planet number is used as an array index.
  if (ship.planet < 0 || ship.planet >= planets_per_system || ship.system < 0 ||
      ship.system >= star_count) {
    show_error(flight_error::not_in_orbit);
    return nullptr;
  }
  load_system(ship.system);
  // The pointer leads into the shared game().system, so loading another system changes what it
  // shows.
  return &game().system.planets[static_cast<std::size_t>(ship.planet)];
}

std::int16_t orbited_colony(flight_error no_colony_error) {
  const planet_entry* planet = orbited_planet();
  if (planet == nullptr) return no_colony;
  if (planet->colony < 0) {
    show_error(no_colony_error);
    return no_colony;
  }
  return planet->colony;
}

bool own_colony_or(flight_error error) {
  if (game().colony.owner == game().current_slot) return true;
  show_error(error);
  return false;
}

void change_own_colony(flight_error not_owned_error,
                       const std::function<bool(colony_record&)>& change) {
  const std::int16_t number = orbited_colony(flight_error::no_colony_here);
  if (number == no_colony) return;
  bool changed = false;
  {
    const colony_store_batch lock;
    // The owner check reads game().colony, so it has to follow this call.
    update_colony(number, false);
    if (!own_colony_or(not_owned_error)) return;
    changed = change(game().colony);
    if (changed) store_colony(number);
  }
  // The inner block has ended by now, so the colony lock is not held while the ship is stored.
  if (changed) store_own_ship();
}

void show_report(std::initializer_list<const char*> lines) {
  clear_messages();
  int line = 0;
  for (const char* text : lines) {
    // Lines beyond the window's size are dropped, and the "%s" keeps percent signs in the text
    // literal.
    if (line < message_line_count) set_message(line++, "%s", text);
  }
  show_messages(6);
}

std::string amount_text(double value, const char* rest) {
  char text[message_line_size];
  std::snprintf(text, sizeof text, "%0.0f %s", value, rest);
  return text;
}
