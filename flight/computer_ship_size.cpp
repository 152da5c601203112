/*
 * Finds a living computer ship by its number and copies out its hull figures, leaving size
 * untouched when none matches.
 */
#include "flight/computer_ship_size.h"

#include <algorithm>
#include <cstddef>

#include "core/settings.h"
#include "flight/flight_state.h"
#include "flight/movement_events.h"

bool computer_ship_size(int number, ship_size& size) {
  flight_state& f = flight();
  const int count = std::clamp(settings().computer_enemies, 0, computer_ship_limit);
  for (int i = 0; i < count; ++i) {
    const enemy_record& enemy = f.enemies[static_cast<std::size_t>(i)];
    if (enemy.object_slot < 0 || enemy.object_slot >= flight_object_count) continue;
    const space_object& object = f.objects[static_cast<std::size_t>(enemy.object_slot)];
    // The slot of a dead ship may hold another object by now, so the object itself must confirm
    // the match.
    if (object.free != 0 || object.object_type != ship_object || object.owner != number) continue;
    size = {enemy.hulls, enemy.hull_points};
    return true;
  }
  return false;
}
