/*
 * Tests whether an object may go from its star system into the galaxy's frame, and makes that
 * change. clear_for_warp leaves the object as it is; leave_system repeats none of its tests and
 * needs an object whose system is a valid star index.
 */
#include "flight/warp.h"

#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "flight/navigation.h"
#include "flight/star_systems.h"

namespace {

constexpr std::int32_t star_clearance = 1000;
constexpr std::int32_t ship_planet_clearance = 1000;
constexpr std::int32_t small_object_planet_clearance = 500;

// Tests a square, not a circle, with its edges included; the 64-bit differences cannot overflow.
bool within(const space_object& object, std::int32_t x, std::int32_t y, std::int32_t range) {
  return std::abs(std::int64_t{x} - object.x) <= range &&
         std::abs(std::int64_t{y} - object.y) <= range;
}

bool near_a_planet(const space_object& object) {
  const std::int32_t range =
      object.object_type == ship_object ? ship_planet_clearance : small_object_planet_clearance;
  for (const planet_entry& planet : game().system.planets) {
    if (planet.exists != 0 && within(object, planet.x, planet.y, range)) return true;
  }
  return false;
}

}  // namespace

bool clear_for_warp(const movement_context& context, const space_object& object) {
  if (!in_star_system(object) || object.speed < warp_entry_speed) return false;
  if (within(object, star_centre, star_centre, star_clearance)) return false;
  // The planets are read from the one loaded system, so the object's own must be loaded first. The
  // answer is kept before the player's system is put back for any other object.
  use_system(context, object.system);
  const bool near = near_a_planet(object);
  if (!context.is_own(object)) restore_player_system(context);
  return !near;
}

void leave_system(const movement_context& context, space_object& object) {
  const star_position& star = game().stars[static_cast<std::size_t>(object.system)];
  object.x = star.x;
  object.y = star.y;
  object.system = no_system;
  object.leaving_system = 0;
  // An entry speed of 900 becomes 90; the target follows, so the ship does not try to regain the
  // old figure.
  object.speed /= 10;
  object.target_speed = object.speed;
  if (context.is_own(object)) {
    context.events->report({" Leaving system."}, report_colour);
  }
}
