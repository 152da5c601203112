/*
 * Shows the player's colonies a page at a time, each with its distance and heading from the ship.
 * A page walks the roster from next_entry, loads each used entry into game().colony and prints it
 * through the page window. The caller keeps next_entry between calls, and game().colony is left
 * holding the last colony shown.
 */
#include "colonies/colony_locations.h"

#include <cstdio>

#include "core/data_files.h"
#include "core/game_state.h"

namespace {

constexpr int locations_page = 6;
constexpr int colonies_per_page = 6;

struct point {
  std::int32_t x;
  std::int32_t y;
};

bool has_system(const space_object& ship) { return ship.system >= 0 && ship.system < star_count; }

// Stars are measured from the ship's own star while it is in a system.
point reference_point(const space_object& ship) {
  if (!has_system(ship)) return {ship.x, ship.y};
  const star_position& star = game().stars[static_cast<std::size_t>(ship.system)];
  return {star.x, star.y};
}

bool used_from(int entry) {
  const auto& list = game().roster.colonies;
  for (auto i = static_cast<std::size_t>(entry); i < list.size(); ++i) {
    if (list[i] != no_colony) return true;
  }
  return false;
}

void show_location(const colony_record& c, const space_object& ship, page_window& window) {
  char text[64] = "";
  window.line(c.name);
  // A colony in the ship's own system is measured from the ship to its planet. With a planet
  // number out of range it falls to the star branch, where a ship inside a system is measured from
  // that same star, giving a distance of 0.
  if (c.system == ship.system && c.planet >= 0 && c.planet < planets_per_system) {
    const planet_entry& planet = game().system.planets[static_cast<std::size_t>(c.planet)];
    // Planet distances are scaled by 0.005, so 500 units read 2.50 AU; star distances below are
    // scaled by 0.01, so 500 units read 5.00 ly.
    std::snprintf(text, sizeof text, "  At Planet %u:  %6.2f AU  Hdg %03u",
                  static_cast<unsigned>(c.planet),
                  window.distance(ship.x, ship.y, planet.x, planet.y) * 0.005,
                  static_cast<unsigned>(window.bearing(planet.x, planet.y, ship.x, ship.y)));
  } else if (c.system >= 0 && c.system < star_count) {
    const point from = reference_point(ship);
    const star_position& star = game().stars[static_cast<std::size_t>(c.system)];
    std::snprintf(text, sizeof text, "  At Star %3u:  %6.2f ly  Hdg %03u",
                  static_cast<unsigned>(c.system),
                  window.distance(from.x, from.y, star.x, star.y) * 0.01,
                  static_cast<unsigned>(window.bearing(star.x, star.y, from.x, from.y)));
  }
  // Text is still empty when the colony's system is no valid star; then just the name and the
  // blank line appear.
  if (text[0] != '\0') window.line(text);
  window.line("");
}

}  // namespace

void colony_locations(bool from_start, int& next_entry, const space_object& ship,
                      page_window& window) {
  if (!used_from(0)) {
    window.no_bases();
    return;
  }
  window.clear_command_row();
  if (from_start) next_entry = 0;
  if (next_entry < 0 || next_entry >= colonies_per_player) {
    window.end();
    return;
  }
  window.begin(locations_page);
  int shown = 0;
  const auto& list = game().roster.colonies;
  while (next_entry < colonies_per_player && shown < colonies_per_page) {
    // The step comes before the test for an unused entry, so next_entry is already past whatever
    // was read when the page fills up.
    const std::int16_t number = list[static_cast<std::size_t>(next_entry++)];
    if (number == no_colony) continue;
    load_colony(number);
    show_location(game().colony, ship, window);
    ++shown;
  }
  window.fill();
  // Looks ahead for a used entry, since next_entry can stop short of the end with nothing but
  // unused entries behind it.
  if (used_from(next_entry)) {
    window.prompt_next_page();
  } else {
    window.finish();
  }
}
