/*
 * Creates missiles and probes as entries of the flight object table and keeps missiles pointed at
 * their targets. A missile launch takes a free entry, fills it from the launcher, looks for the
 * nearest carrier of the target value and gives the entry back if that one is out of reach. In
 * flight a missile follows its target by uid, and searches by target value again once that uid is
 * gone. Searches for a target return flight_object_count when they find nothing.
 */
#include "flight/missiles.h"

#include <cstddef>
#include <cstdlib>

#include "core/game_state.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/movement_events.h"
#include "flight/navigation.h"

namespace {

// Limits the search: an object this far away or farther on either axis is not considered.
constexpr std::int32_t search_start = 2000000;

space_object& entry(int slot) { return flight().objects[static_cast<std::size_t>(slot)]; }

// The values every missile and probe starts with, at the launching ship's place and speed.
space_object small_object_from(const space_object& launcher, std::int16_t type) {
  space_object o;
  o.max_warp = 2000;
  o.max_turn = 150;
  o.acceleration = 500;
  o.engine_power = 2000;
  o.fuel = probe_fuel;
  o.target_speed = 2000;
  o.nav_lock = 1;
  o.leaving_system = 0;
  o.elapsed = 0;
  o.x = launcher.x;
  o.y = launcher.y;
  o.system = launcher.system;
  o.planet = launcher.planet;
  o.speed = launcher.speed;
  o.owner = launcher.owner;
  o.object_type = type;
  // Table entries are reused, so a fresh uid lets a missile tell its target from a later object in
  // the same entry.
  o.object_uid = flight().next_uid++;
  o.stamp_time = flight_now();
  o.free = 0;
  return o;
}

// Target value 1950 matches a missile or probe owned by 950, while 950 matches just the ship with
// that number.
bool carries(const space_object& o, int target_value) {
  if (target_value >= small_target_values) {
    return (o.object_type == missile_object || o.object_type == probe_object) &&
           o.owner == target_value - small_target_values;
  }
  return o.object_type == ship_object && o.owner == target_value;
}

// The differences are taken in 64 bits so that they cannot overflow for coordinates far apart.
bool within_reach(const space_object& a, const space_object& b) {
  return a.system == b.system && std::llabs(std::int64_t{a.x} - b.x) <= missile_reach &&
         std::llabs(std::int64_t{a.y} - b.y) <= missile_reach &&
         distance(a.x, a.y, b.x, b.y) <= missile_reach;
}

// The missile itself is left out, so it can never chase itself.
int chased(const space_object& missile) {
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& o = objects[static_cast<std::size_t>(slot)];
    if (o.free == 0 && &o != &missile && o.object_uid == missile.target_uid) return slot;
  }
  return flight_object_count;
}

void aim_at(space_object& missile, const space_object& target) {
  missile.nav_target_x = target.x;
  missile.nav_target_y = target.y;
  missile.nav_target_system = target.system;
  missile.target_uid = target.object_uid;
  const int heading = bearing(game().angles, target.x, target.y, missile.x, missile.y);
  // Course and heading are set alike so that the missile starts out straight at its target instead
  // of turning toward it over several steps.
  missile.course = static_cast<std::int16_t>(heading);
  missile.heading = static_cast<std::int16_t>(heading);
}

int slot_of(const space_object& object) {
  return static_cast<int>(&object - flight().objects.data());
}

}  // namespace

// The player's entry is passed over even when it is marked free.
int free_small_entry() {
  const flight_state& f = flight();
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    if (slot != f.own_slot && objects[static_cast<std::size_t>(slot)].free != 0) return slot;
  }
  return -1;
}

int find_target(int missile) {
  const space_object& m = entry(missile);
  int best = flight_object_count;
  std::int64_t best_distance = search_start;
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& o = objects[static_cast<std::size_t>(slot)];
    if (slot == missile || o.free != 0 || !carries(o, m.target_id)) continue;
    if (std::llabs(std::int64_t{o.x} - m.x) >= best_distance ||
        std::llabs(std::int64_t{o.y} - m.y) >= best_distance) {
      continue;
    }
    const std::int32_t d = distance(o.x, o.y, m.x, m.y);
    // The comparison is strict, so of two objects equally far away the one in the lower entry is
    // kept.
    if (d < best_distance) {
      best = slot;
      best_distance = d;
    }
  }
  return best;
}

bool launch_missiles(int launcher, int target_value, int count) {
  if (launcher < 0 || launcher >= flight_object_count) return false;
  const int slot = free_small_entry();
  if (slot < 0) return false;
  space_object& missile = entry(slot);
  missile = small_object_from(entry(launcher), missile_object);
  missile.object_count = static_cast<std::int16_t>(count);
  missile.target_id = static_cast<std::int16_t>(target_value);
  const int target = find_target(slot);
  if (target == flight_object_count || !within_reach(missile, entry(target))) {
    // The entry was marked used when it was filled, so a failed launch has to release it.
    missile.free = 1;
    return false;
  }
  aim_at(missile, entry(target));
  return true;
}

// The missile must be an element of the flight table, because its slot is worked out from its
// address.
bool track_target(space_object& missile) {
  int target = chased(missile);
  if (target == flight_object_count) {
    const int own = slot_of(missile);
    if (own < 0 || own >= flight_object_count) return false;
    target = find_target(own);
  }
  if (target == flight_object_count) return false;
  const space_object& t = entry(target);
  missile.nav_target_system = t.system;
  // Rebuilt from the object found, so the value follows its present owner: a probe owned by 950
  // gives 1950.
  missile.target_id = static_cast<std::int16_t>(
      t.object_type == ship_object ? t.owner : small_target_values + t.owner);
  // Coordinates inside another star system mean nothing in the missile's frame, so it then steers
  // for that system's star. The range tests also keep the star index valid.
  if (t.system == missile.system || t.system == no_system || t.system < 0 ||
      t.system >= star_count) {
    missile.nav_target_x = t.x;
    missile.nav_target_y = t.y;
  } else {
    const star_position& star = game().stars[static_cast<std::size_t>(t.system)];
    missile.nav_target_x = star.x;
    missile.nav_target_y = star.y;
  }
  return true;
}

// Neither star nor slot is checked here, and whatever the entry held is overwritten. The
// launcher's fuel is not touched.
void launch_probe(int launcher, int star, int slot) {
  space_object& probe = entry(slot);
  probe = small_object_from(entry(launcher), probe_object);
  const star_position& to = game().stars[static_cast<std::size_t>(star)];
  probe.nav_target_x = to.x;
  probe.nav_target_y = to.y;
  probe.nav_target_system = static_cast<std::int16_t>(star);
  const int heading = bearing(game().angles, to.x, to.y, probe.x, probe.y);
  probe.course = static_cast<std::int16_t>(heading);
  probe.heading = static_cast<std::int16_t>(heading);
}
