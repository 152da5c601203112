/*
 * Works out what a hit costs a ship. through_shields picks the shields that face the shot, drains
 * them and splits the rest between hull and barge; the callers then charge the barge, the hull and
 * finally a weapon slot. A combatant gives player and computer ships the same shape, and changes
 * made through it land in the ship's own record. Messages are only set along the way, except that
 * surface_gun_hit also shows them.
 */
#include "flight/damage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "door/door.h"
#include "drydock/design_rules.h"
#include "flight/display.h"
#include "flight/flight_state.h"
#include "flight/movement_events.h"
#include "flight/navigation.h"

namespace {

enum class facing { fore, aft, both };

// The angle is the course minus the shot's direction. Course 100 and direction 26 give 74, still
// fore; direction 25 gives 75, the first angle that strikes both shields.
facing facing_of(int course, int direction) {
  const int relative = compass(course - direction);
  if ((relative >= 75 && relative <= 105) || (relative >= 255 && relative <= 285)) {
    return facing::both;
  }
  if (relative >= 106 && relative <= 254) return facing::aft;
  return facing::fore;
}

// What a shield lets through of a hit of n; a raised one holds back up to its level.
std::int32_t shield_passes(std::int32_t& level, std::uint8_t raised, std::int32_t n) {
  if (raised == 0) return n;
  // A level of 100 stops one point of damage. Level 3000 against 100 stops 30, passes 70 and drops
  // to 0; level 5000 against 40 passes nothing and keeps 1000.
  if (level / 100 < n) {
    const std::int32_t passed = n - level / 100;
    level = 0;
    return passed;
  }
  // Cannot overflow or go negative, since n is at most level / 100 here.
  level -= n * 100;
  return 0;
}

void free_entry_of(space_object& object) { object.free = 1; }

}  // namespace

passed_damage through_shields(combatant ship, int direction, std::int32_t damage) {
  const facing side = facing_of(ship.object.course, direction);
  // Integer halving loses the odd point: a beam hit of 101 puts 50 on each side.
  const std::int32_t n = side == facing::both ? damage / 2 : damage;
  passed_damage passed;
  if (side != facing::aft) passed.hull = shield_passes(ship.fore_level, ship.fore_raised, n);
  if (side != facing::fore) {
    const std::int32_t aft = shield_passes(ship.aft_level, ship.aft_raised, n);
    // A towed barge shields the stern, so what passes aft goes to it instead of the hull; barge is
    // null for a ship that cannot tow one.
    if (ship.barge != nullptr && ship.barge->barge_engaged != 0) {
      passed.barge = aft;
    } else {
      passed.hull += aft;
    }
  }
  return passed;
}

std::int32_t barge_takes(ship_record& ship, std::int32_t damage) {
  std::int32_t left = damage;
  int quarters_lost = 0;
  int bays_lost = 0;
  // Takes quarters and bays in turn until neither can be paid for. With 3 quarters, 2 bays and 100
  // damage the rest runs 85, 40, 25, 10, so 3 quarters and 1 bay go and 10 is returned.
  while ((left >= 15 && ship.barge_crew_quarters > 0) ||
         (left >= 45 && ship.barge_fighter_bays > 0)) {
    if (ship.barge_crew_quarters > 0 && left >= 15) {
      --ship.barge_crew_quarters;
      ++quarters_lost;
      left -= 15;
    }
    if (ship.barge_fighter_bays > 0 && left >= 45) {
      --ship.barge_fighter_bays;
      ++bays_lost;
      left -= 45;
    }
  }
  ship.barge_hulls = barge_hulls_needed(ship.barge_crew_quarters, ship.barge_fighter_bays);
  // Mercenaries and fighters beyond what the remaining quarters and bays hold are lost. The
  // product is formed in 64 bits so that it cannot overflow before the cap.
  ship.barge_mercenaries = saturate(std::min<std::int64_t>(
      ship.barge_mercenaries, std::int64_t{ship.barge_crew_quarters} * mercenaries_per_quarter));
  ship.barge_fighters = saturate(std::min<std::int64_t>(
      ship.barge_fighters, std::int64_t{ship.barge_fighter_bays} * fighters_per_bay));
  recompute_performance(ship, true);
  set_message(2, "\aAssault Barge Hit!");
  if (ship.barge_hulls == 0) {
    ship.barge_engaged = 0;
    set_message(3, "  Completely Destroyed!");
  } else {
    set_message(3, "  Crew Bays Destroyed   : %d", quarters_lost);
    set_message(4, "  Fighter Bays Destroyed: %d", bays_lost);
  }
  return left;
}

void roll_weapon_damage(combatant ship, std::int32_t hull_damage) {
  // The chance in percent is the hull damage less 25: none up to 25, certain from 125. Without
  // hull damage no die is drawn.
  if (hull_damage <= 0 || roll_dice(1, 100) <= 125 - hull_damage) return;
  std::int16_t& slot = roll_dice(1, 2) == 1
                           ? ship.tubes[static_cast<std::size_t>(roll_dice(1, 4) - 1)]
                           : ship.launchers[static_cast<std::size_t>(roll_dice(1, 3) - 1)];
  // A roll that lands on an empty slot is spent without effect; there is no second try.
  if (slot != slot_not_fitted) slot = slot_damaged;
}

void damage_player_ship(int direction, std::int32_t damage, const char* attacker) {
  flight_state& f = flight();
  if (f.own_slot == no_own_slot) return;
  space_object& own = own_object();
  ship_record& ship = game().roster.ship;
  // The performance rule works on the ship record, so it sees the live entry.
  static_cast<space_object&>(ship) = own;
  const combatant target = player_combatant(own, ship);
  const passed_damage passed = through_shields(target, direction, damage);
  std::int32_t hull_damage = passed.hull;
  if (passed.barge > 0) {
    hull_damage += barge_takes(ship, passed.barge);
    // barge_takes recomputed performance in the ship record, so its object part goes back to the
    // live table entry.
    own = static_cast<const space_object&>(ship);
  }
  ship.hull_points -= hull_damage;
  if (ship.hull_points <= 0) {
    ship.hull_points = 0;
    free_entry_of(own);
    std::snprintf(game().killer_name, sizeof game().killer_name, "%s", attacker);
  }
  roll_weapon_damage(target, hull_damage);
}

bool damage_computer_ship(int direction, std::int32_t damage, enemy_record& enemy) {
  if (enemy.object_slot < 0 || enemy.object_slot >= flight_object_count) return false;
  space_object& object = flight().objects[static_cast<std::size_t>(enemy.object_slot)];
  const combatant target = computer_combatant(object, enemy);
  const passed_damage passed = through_shields(target, direction, damage);
  // A computer ship has no separate barge accounting, so both parts come off its hull.
  const std::int32_t hull_damage = passed.hull + passed.barge;
  enemy.hull_points -= hull_damage;
  const bool destroyed = enemy.hull_points <= 0;
  if (destroyed) {
    enemy.hull_points = 0;
    free_entry_of(object);
  }
  roll_weapon_damage(target, hull_damage);
  return destroyed;
}

void surface_gun_hit() {
  clear_messages();
  set_message(0, "\a>> Surface gun hit!! <<");
  // Rolled in its own statement, because the order in which function arguments are evaluated is
  // not fixed and the dice sequence would be too.
  const int direction = roll_dice(1, 359);
  damage_player_ship(direction, roll_dice(2, 75), "a surface gun");
  show_messages(warning_colour);
}
