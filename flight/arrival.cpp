/*
 * Settles an object that has reached its navigation target: it stops in open space, is placed at
 * the rim of a star's system, or is pinned to a planet. The stored target is tried first as a
 * star, then as a planet, and whatever is left counts as coordinates. The chosen case sets the
 * speed, which is then copied to the target speed. The work goes through the one shared loaded
 * system, so a change made for somebody else's object is undone at the end.
 */
#include "flight/arrival.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "flight/navigation.h"
#include "flight/report_line.h"
#include "flight/star_systems.h"

namespace {

constexpr std::int32_t system_entry_speed = 990;

void report(const movement_context& context, const std::vector<std::string>& lines) {
  context.events->report(lines, report_colour);
}

// Reads the loaded system, so the caller must have loaded the right one. With the outermost planet
// at orbit 300 a ship gets 2 * 300 + 1000 = 1600 and another object 1100; without planets the
// start value of 1 gives 1002 and 502.
std::int32_t entry_radius(const space_object& object) {
  std::int32_t outermost = 1;
  for (const planet_entry& planet : game().system.planets) {
    if (planet.exists != 0) outermost = std::max(outermost, planet.orbit);
  }
  return 2 * outermost + (object.object_type == ship_object ? 1000 : 500);
}

void stop_at_coordinates(const movement_context& context, space_object& object) {
  object.speed = 0;
  if (context.is_own(object)) {
    report(context, {report_line(" Arrived at coordinates %ld,%ld", long{object.x / 100},
                                 long{object.y / 100})});
  }
}

// Relies on targets_planet having checked the target number and loaded the object's system;
// neither is repeated here.
void take_orbit(const movement_context& context, space_object& object) {
  const planet_entry& planet =
      game().system.planets[static_cast<std::size_t>(object.nav_target_system)];
  if (context.is_own(object)) {
    report(context, {report_line(" Arrived at Planet %d.", int{object.nav_target_system}),
                     " Orbiting planet."});
  }
  object.x = planet.x;
  object.y = planet.y;
  object.planet = object.nav_target_system;
  object.speed = 0;
}

bool targets_star(const space_object& object) {
  return !in_star_system(object) && object.nav_target_system >= 0 &&
         object.nav_target_system < star_count;
}

// A planet of the object's own system; a stored target that names none counts as coordinates.
bool targets_planet(const movement_context& context, const space_object& object) {
  if (!in_star_system(object) || object.nav_target_system < 0 ||
      object.nav_target_system >= planets_per_system) {
    return false;
  }
  use_system(context, object.system);
  return game().system.planets[static_cast<std::size_t>(object.nav_target_system)].exists != 0;
}

}  // namespace

// Does not check the target itself: nav_target_system must already be a valid star number. The
// system has to be loaded before entry_radius looks at its planets.
void enter_system(const movement_context& context, space_object& object) {
  object.system = object.nav_target_system;
  if (context.is_own(object)) {
    report(context, {report_line(" Arrived at Star %d.", int{object.system}), " Entering system."});
  }
  use_system(context, object.system);
  const std::int32_t radius = entry_radius(object);
  // The reverse of the course is the side it came from: on course 90 it is placed at bearing 270
  // and so still flies toward the centre.
  const auto behind = static_cast<std::size_t>(compass(object.course + 180));
  const angle_tables& angles = game().angles;
  object.x = star_centre + radius * angles.sine[behind] / 100;
  object.y = star_centre - radius * angles.cosine[behind] / 100;
  object.speed = system_entry_speed;
  // Stored only once it stands at the system's edge: a node that dies before the next store
  // must not leave the ship in the system at the star's place in the galaxy.
  if (context.is_own(object)) mark_explored(context, object.system);
}

void arrive(const movement_context& context, space_object& object) {
  // Taken before the target tests, because targets_planet may load another system even when it
  // then answers false.
  const int loaded_before = game().system.number;
  if (object.object_type == ship_object) object.nav_lock = 0;
  if (targets_star(object)) {
    enter_system(context, object);
  } else if (targets_planet(context, object)) {
    take_orbit(context, object);
  } else {
    stop_at_coordinates(context, object);
  }
  // Without this the object would go on toward the speed it was last told to reach; now it holds
  // 0, or 990 after entering a system.
  object.target_speed = object.speed;
  if (!context.is_own(object) && game().system.number != loaded_before) {
    restore_player_system(context);
  }
}
