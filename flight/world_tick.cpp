/*
 * Advances the flight world by one update and answers where the player's ship stands: enemies near
 * it, planet below it. All of it works on the shared flight state and the roster ship.
 */
#include "flight/world_tick.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/navigation.h"

void world_tick() {
  flight_state& f = flight();
  // An unset step is skipped and the rest of the update still runs.
  if (f.steps.move_objects != nullptr) f.steps.move_objects();
  if (f.steps.computer_ships_act != nullptr) f.steps.computer_ships_act();
  rebuild_map();
  count_flight_time();
  show_star_date();
  draw_changes();
}

void perimeter_check() {
  const flight_state& f = flight();
  // A perimeter of 0 leaves the shields as they are.
  if (f.perimeter == 0) return;
  const std::uint8_t raised = enemy_within(f.perimeter) ? 1 : 0;
  ship_record& ship = game().roster.ship;
  ship.fore_shields = raised;
  ship.aft_shields = raised;
}

bool enemy_within(std::int32_t range) {
  const flight_state& f = flight();
  const space_object& ship = own_object();
  const std::int16_t me = game().current_slot;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& o = f.objects[static_cast<std::size_t>(slot)];
    if (o.free != 0 || slot == f.own_slot || o.owner == me || o.system != ship.system) continue;
    // Widened to 64 bits because two 32-bit coordinates can differ by more than 32 bits hold. The
    // box test only screens: at range 100, offsets of 80 and 80 pass it, but the distance of about
    // 113 does not.
    const std::int64_t dx = std::llabs(std::int64_t{o.x} - ship.x);
    const std::int64_t dy = std::llabs(std::int64_t{o.y} - ship.y);
    if (dx <= range && dy <= range && distance(o.x, o.y, ship.x, ship.y) <= range) return true;
  }
  return false;
}

bool in_orbit(bool report) {
  const space_object& ship = own_object();
  if (ship.planet != no_planet && ship.system != no_system) return true;
  if (report) show_error(flight_error::not_in_orbit);
  return false;
}
