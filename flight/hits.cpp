/*
 * Decides what a torpedo, laser or missile strikes and carries out the hit. The three weapon
 * functions search the object table and hand their targets to hit_object, which passes ships on to
 * the damage code and removes missiles and probes outright. Messages appear only when the player
 * fired or owns what was struck. A hit can change table entries while a search is still running,
 * which matters to any loop that goes on after one.
 */
#include "flight/hits.h"

#include <cstddef>
#include <cstdlib>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "flight/damage.h"
#include "flight/display.h"
#include "flight/enemies.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/movement_events.h"
#include "flight/navigation.h"

namespace {

// The highest damage that still leaves a missile or probe whole. By laser_damage a distance of
// 4000 gives 25 and destroys, while 4001 gives 24 and does not.
constexpr std::int32_t laser_weak = 24;

// Formats for the message window. missile_lost_first and pair_lost take no number and are printed
// through "%s"; each of the others must hold exactly one %d for a ship number.
struct weapon_texts {
  const char* hits_ship;
  const char* hit_from;
  const char* hits_missile;
  const char* hits_probe;
  const char* missile_lost_first;
  const char* missile_lost_second;
  const char* pair_lost;
  const char* probe_lost;
};

const weapon_texts& texts_of(weapon kind) {
  static const weapon_texts torpedo = {
      "Your torpedo hits ship %d!",          "\a>> Torpedo hit from ship %d! <<",
      "Your torpedo hits missile %d!",       "Your torpedo hits probe %d!",
      "\a>> Your missile was destroyed  <<", ">> by a torpedo from ship %3d! <<",
      ">> destroyed by a torpedo from  <<",  ">> a torpedo from ship %3d!    <<"};
  static const weapon_texts laser = {
      "Your laser hits ship %d!",           "\a>> Laser hit from ship %d! <<",
      "Your laser hits missile %d!",        "Your laser hits probe %d!",
      "\a>> Your missile was destroyed <<", ">> by a laser from ship %3d!  <<",
      ">> destroyed by a laser from    <<", ">> a laser from ship %3d!      <<"};
  static const weapon_texts missile = {
      "Your missile hits ship %d!",          "\a>> Missile hit from ship %d! <<",
      "Your missile hits missile %d!",       "Your missile hits probe %d!",
      "\a>> Your missile was destroyed  <<", ">> by a missile from ship %3d! <<",
      ">> destroyed by a missile from  <<",  ">> a missile from ship %3d!    <<"};
  static const weapon_texts pair = {
      "Your missiles hit ship %d!",          "\a>> Missile hit from ship %d! <<",
      "Your missiles hit missile %d!",       "Your missiles hit probe %d!",
      "\a>> Your missile was destroyed  <<", ">> by a missile from ship %3d! <<",
      ">> destroyed by a missile from  <<",  ">> a missile from ship %3d!    <<"};
  switch (kind) {
    case weapon::torpedo:
      return torpedo;
    case weapon::laser:
      return laser;
    case weapon::missile:
      return missile;
    // Leaves the switch for the return below, so the function returns a set of texts whatever
    // value it is given.
    case weapon::missile_pair:
      break;
  }
  return pair;
}

bool players(std::int16_t owner) { return owner == game().current_slot; }

space_object& entry(int slot) { return flight().objects[static_cast<std::size_t>(slot)]; }

void destroyed_by_player(int ship) {
  set_message(2, ">> You have destroyed the ship! <<");
  // Counted before store_own_ship, so that the roster record written there includes the kill.
  ++game().roster.kills;
  store_own_ship();
  enemy_record& enemy = computer_ship(ship);
  // A new computer ship takes over the number and the table entry of the destroyed one.
  create_computer_ship(ship, enemy.object_slot);
}

void hit_ship(std::int16_t firer, int target, weapon kind, std::int32_t damage, int direction) {
  const weapon_texts& texts = texts_of(kind);
  const std::int16_t victim = entry(target).owner;
  const bool by_player = players(firer);
  const bool on_player = target == flight().own_slot;
  if (by_player) {
    clear_messages();
    set_message(0, texts.hits_ship, int{victim});
  }
  if (on_player) {
    // If the player struck his own ship, this drops the line set above and only the warning
    // remains.
    clear_messages();
    set_message(0, texts.hit_from, int{firer});
    damage_player_ship(direction, damage, computer_ship_kind(firer).c_str());
  } else {
    const int ship = computer_ship_at(target);
    // An index at or beyond the count means that no computer ship holds the entry. The damage call
    // stands before by_player on purpose: the other way round, hits by other firers would do no
    // damage.
    if (ship < computer_ship_count() &&
        damage_computer_ship(direction, damage, computer_ship(ship)) && by_player) {
      destroyed_by_player(ship);
    }
  }
  if (by_player || on_player) show_messages(warning_colour);
}

void hit_small_object(std::int16_t firer, space_object& target, weapon kind) {
  const weapon_texts& texts = texts_of(kind);
  const bool probe = target.object_type == probe_object;
  const bool by_player = players(firer);
  const bool on_player = players(target.owner);
  // Freed before the early return, so the object goes even when the player has no part in it. Its
  // owner, type and count stay readable in the entry for the messages below.
  target.free = 1;
  if (!by_player && !on_player) return;
  clear_messages();
  int line = 0;
  if (by_player) {
    set_message(line++, probe ? texts.hits_probe : texts.hits_missile, int{target.owner});
  }
  if (on_player && probe) {
    set_message(line++, "\a>> Your probe was destroyed by <<");
    set_message(line, texts.probe_lost, int{firer});
  } else if (on_player && target.object_count > 1) {
    set_message(line++, "\a>> A pair of your missiles were <<");
    set_message(line++, "%s", texts.pair_lost);
    set_message(line, ">> ship %3d!                    <<", int{firer});
  } else if (on_player) {
    set_message(line++, "%s", texts.missile_lost_first);
    set_message(line, texts.missile_lost_second, int{firer});
  }
  show_messages(warning_colour);
}

bool in_use(int slot) { return entry(slot).free == 0; }

}  // namespace

void hit_object(const space_object& firer, int target, weapon kind, std::int32_t damage,
                int direction) {
  // A free entry or a slot outside the table is ignored; objects that are neither ship, missile
  // nor probe take no effect either.
  if (target < 0 || target >= flight_object_count || !in_use(target)) return;
  space_object& struck = entry(target);
  if (struck.object_type == ship_object) {
    hit_ship(firer.owner, target, kind, damage, direction);
  } else if (struck.object_type == missile_object || struck.object_type == probe_object) {
    hit_small_object(firer.owner, struck, kind);
  }
}

void torpedo_strike(const space_object& firer, int heading) {
  // A hit may put a new ship into a table entry while the loop goes on, so position and owner are
  // taken from this copy. The reference still serves to recognise the firer by address.
  const space_object from = firer;
  const angle_tables& angles = game().angles;
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& target = objects[static_cast<std::size_t>(slot)];
    // A torpedo strikes only objects outside the star systems.
    if (&target == &firer || target.free != 0 || target.system != no_system) continue;
    // Drops far objects before the distance is worked out. The subtraction is done in 64 bits
    // because two 32-bit coordinates can lie further apart than 32 bits hold.
    if (std::llabs(std::int64_t{target.x} - from.x) > torpedo_reach ||
        std::llabs(std::int64_t{target.y} - from.y) > torpedo_reach) {
      continue;
    }
    const std::int32_t d = distance(from.x, from.y, target.x, target.y);
    // Needed after the test by axis, which lets through the corners of the square, up to about
    // 1.41 times the reach.
    if (d > torpedo_reach) continue;
    const int direction = bearing_at(angles, target.x, target.y, from.x, from.y, d);
    if (angle_between(direction, heading) > strike_width) continue;
    // The loop does not stop here, so one torpedo can strike several objects, each with its own
    // roll.
    hit_object(from, slot, weapon::torpedo, roll_dice(4, 100) + 200, direction);
  }
}

std::int32_t laser_damage(std::int32_t distance) {
  // Caps the damage and keeps a distance of 0 out of the division. It joins the formula smoothly:
  // distance 4 also gives 25000, and 400 gives 250.
  if (distance < 4) return 25000;
  return static_cast<std::int32_t>(1000.0 / distance * 100.0);
}

void laser_strike(const space_object& firer, int heading) {
  const angle_tables& angles = game().angles;
  int nearest = -1;
  std::int32_t nearest_distance = 0;
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& target = objects[static_cast<std::size_t>(slot)];
    // Unlike a torpedo, a laser works inside a star system too, as long as firer and target are in
    // the same one or both outside.
    if (&target == &firer || target.free != 0 || target.system != firer.system) continue;
    const std::int32_t d = distance(firer.x, firer.y, target.x, target.y);
    const int direction = bearing_at(angles, target.x, target.y, firer.x, firer.y, d);
    if (angle_between(direction, heading) > strike_width) continue;
    // At equal distance the lower slot is kept, because only a strictly nearer object replaces it.
    if (nearest < 0 || d < nearest_distance) {
      nearest = slot;
      nearest_distance = d;
    }
  }
  if (nearest < 0) return;
  const space_object& target = entry(nearest);
  const std::int32_t damage = laser_damage(nearest_distance);
  // Ships take even a weak hit. A missile or probe at 5000 would get 20, so it stays, and only a
  // firing player is told.
  if (target.object_type != ship_object && damage <= laser_weak) {
    if (!players(firer.owner)) return;
    clear_messages();
    set_message(0,
                target.object_type == probe_object ? "Your laser hits probe %d,"
                                                   : "Your laser hits missile %d,",
                int{target.owner});
    set_message(1, "but is too weak to destroy it.");
    show_messages(warning_colour);
    return;
  }
  hit_object(firer, nearest, weapon::laser, damage,
             bearing(angles, target.x, target.y, firer.x, firer.y));
}

// Looks for the target by its uid rather than by slot, since an entry can be freed and used again
// for another object. When nothing in use carries the uid, nothing happens.
void missile_hit(const space_object& missile) {
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& target = objects[static_cast<std::size_t>(slot)];
    if (target.free != 0 || target.object_uid != missile.target_uid || &target == &missile) {
      continue;
    }
    const bool pair = missile.object_count > 1;
    // A pair rolls twice and adds 50 instead of 25, the sum of two single missiles.
    const std::int32_t damage =
        pair ? roll_dice(2, 50) + roll_dice(2, 50) + 50 : roll_dice(2, 50) + 25;
    // The missile stands in as the firer, so the hit is credited to its owner, and its course
    // serves as the direction of the blow.
    hit_object(missile, slot, pair ? weapon::missile_pair : weapon::missile, damage,
               missile.course);
    return;
  }
}
