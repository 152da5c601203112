/*
 * Writes the survey of one planet into a page_window, line by line. planet_survey frames the page
 * and loads the colony, and show_colony prints either rounded figures or random guesses, depending
 * on whether port_open admits the current player. The colony is loaded into the shared
 * game().colony and replaces what was there. The index has to be loaded before show_colony runs,
 * because the owner's name and the viewer's team come from it.
 */
#include "colonies/planet_survey.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr int survey_page = 5;
constexpr std::int16_t unowned = -1;
constexpr std::int16_t nobody = -2;
constexpr std::int16_t imperial = -3;
// These two are values of port_access, the three above are values of owner: -2 means nobody in one
// field and open to all in the other.
constexpr std::int16_t open_to_all = -2;
constexpr std::int16_t owner_only = -1;

void show(page_window& window, const char* format, ...) __attribute__((format(printf, 2, 3)));
void show(page_window& window, const char* format, ...) {
  char text[96];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  window.line(text);
}

// Null for a number that is no player slot, which keeps the negative owner codes from being used
// as an index.
const index_entry* index_of(std::int16_t slot) {
  if (slot < 0 || slot >= player_slots()) return nullptr;
  return &game().index[static_cast<std::size_t>(slot)];
}

const char* owner_name(std::int16_t owner) {
  if (owner == nobody) return "Nobody";
  if (owner == imperial) return "Imperial World";
  const index_entry* entry = index_of(owner);
  return entry != nullptr ? entry->captain_name : "";
}

// A player always sees into his own colonies, whatever their port admits.
bool port_open(const colony_record& c) {
  const std::int16_t viewer = game().current_slot;
  if (c.port_access == open_to_all || c.owner == viewer) return true;
  const index_entry* entry = index_of(viewer);
  // owner_only is ruled out before the comparison, since a viewer whose team field is also -1
  // would otherwise match it.
  return c.port_access != owner_only && entry != nullptr && c.port_access == entry->team;
}

// A closed port shows only rough guesses of the defences: up to 4.9 times the truth, plus one.
double estimate(double figure) { return approximate((roll_dice(1, 50) - 1) * 0.1 * figure + 1.0); }

void show_colony(const colony_record& c, page_window& window) {
  show(window, " Name : %s", c.name);
  show(window, " Owner: %s", owner_name(c.owner));
  const bool open = port_open(c);
  const char* port = c.port_access == open_to_all ? "Open to all" : open ? "Open" : "Closed";
  show(window, " Port : %s", port);
  window.line("");
  if (open) {
    show(window, " Population  : Apx. %0.0f", approximate(c.colonists));
    show(window, " Mercenaries : Apx. %0.0f", approximate(c.mercenaries));
    show(window, " Surface Guns: Apx. %0.0f", approximate(c.surface_guns));
    show(window, " Fighters    : Apx. %0.0f", approximate(c.fighters));
  } else {
    // Population and mercenaries stay hidden. With 40 guns and a roll of 11 the guess is 1.0 x 40
    // + 1 = 41, shown as 50; a colony without guns still shows 10.
    show(window, " Surface Guns: Apx. %0.0f", estimate(c.surface_guns));
    show(window, " Fighters    : Apx. %0.0f", estimate(c.fighters));
  }
}

// The planet's colony loaded into game().colony, or false when it has none.
bool load_planet_colony(int planet) {
  const std::int16_t number = game().system.planets[static_cast<std::size_t>(planet)].colony;
  if (number < 0) return false;
  load_colony(number);
  // A planet may name a colony whose record is unowned, which counts as none; an independent
  // colony (-2) is still surveyed.
  return game().colony.owner != unowned;
}

}  // namespace

double approximate(double x) {
  double granularity = 10.0;
  if (x > 1000000000.0) {
    granularity = 1000000.0;
  } else if (x > 1000000.0) {
    granularity = 1000.0;
  } else if (x > 10000.0) {
    granularity = 100.0;
  }
  // 12345 becomes 12400, while 0 stays 0.
  return std::ceil(x / granularity) * granularity;
}

void planet_survey(int planet, page_window& window) {
  window.clear_command_row();
  // This check also guards the planets array, which load_planet_colony indexes without a test of
  // its own.
  if (planet < 0 || planet >= planets_per_system) {
    window.end();
    return;
  }
  window.begin(survey_page);
  show(window, "Survey of planet %u:", static_cast<unsigned>(planet));
  window.line("");
  if (load_planet_colony(planet)) {
    load_index();
    show_colony(game().colony, window);
  } else {
    window.line(" No colony is present.");
  }
  window.fill();
  window.finish();
}
