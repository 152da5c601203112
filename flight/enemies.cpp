/*
 * Creates the computer ships and plays their turn in the world tick. Each ship is split in two: an
 * enemy_record with weapons, shields and hull, and an entry of the flight object table with
 * position and course, joined by object_slot. A turn senses the surroundings, sets the shields,
 * uses at most one weapon and then looks after the course. The record outlives its table entry, so
 * code that needs a living ship asks computer_ship_alive first. A ship that reaches its exit
 * corner is replaced at once in the same entry.
 */
#include "flight/enemies.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"
#include "flight/combatant.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/hits.h"
#include "flight/missiles.h"
#include "flight/movement_events.h"
#include "flight/navigation.h"
#include "flight/sensor_grid.h"

namespace {

constexpr std::int32_t endless_fuel = 500000000;
constexpr int number_draws = 1000;

struct engage_ranges {
  std::int32_t far;
  std::int32_t near;
};

struct corner {
  std::int32_t x;
  std::int32_t y;
};
constexpr corner corners[] = {{0, 0}, {99900, 0}, {99900, 99900}, {0, 99900}};

bool is_skree(int number) { return number >= first_skree_number; }

engage_ranges ranges_of(int number) {
  return is_skree(number) ? engage_ranges{18000, 3900} : engage_ranges{13000, 2500};
}

space_object& entry(int slot) { return flight().objects[static_cast<std::size_t>(slot)]; }

// Only living ships block a number, so the number of a destroyed or departed ship can come up
// again.
bool number_taken(int number) {
  for (int i = 0; i < computer_ship_count(); ++i) {
    if (computer_ship_alive(i) && computer_ship_object(i).owner == number) return true;
  }
  return false;
}

// Random numbers until a free one; after many draws the lowest free number, so that a fixed
// dice sequence cannot keep the loop going.
std::int16_t new_ship_number() {
  for (int draw = 0; draw < number_draws; ++draw) {
    const int number = roll_dice(1, 898) + 100;
    if (!number_taken(number)) return static_cast<std::int16_t>(number);
  }
  // This ends quickly: at most computer_ship_limit numbers can be taken, so a free one turns up by
  // 116 at the latest.
  int number = 101;
  while (number_taken(number)) ++number;
  return static_cast<std::int16_t>(number);
}

void place_at_random_star(space_object& ship) {
  const int star = roll_dice(1, star_count) - 1;
  const star_position& at = game().stars[static_cast<std::size_t>(star)];
  ship.x = at.x;
  ship.y = at.y;
  ship.system = no_system;
  ship.planet = no_planet;
  ship.course = 0;
  ship.heading = 0;
}

// Needs ship.owner to be set already, because a Skree number earns a second warp roll. Imperial
// ships get a max_warp of 501 to 1400, Skree ships up to 2000. The turn rate is 7.5 percent of it:
// 1400 * 750 / 10000 = 105.
void set_engines(space_object& ship, std::int16_t hulls) {
  ship.max_warp = roll_dice(1, 900) + 500;
  if (is_skree(ship.owner)) ship.max_warp += roll_dice(1, 600);
  ship.max_turn = static_cast<std::int16_t>(ship.max_warp * 750 / 10000);
  ship.acceleration = ship.max_warp / 4;
  ship.engine_power = ship.max_warp * hulls;
  ship.fuel = endless_fuel;
  ship.speed = 0;
  ship.target_speed = 0;
}

void set_first_destination(space_object& ship) {
  // While the lock is set, head_for_corner leaves the course alone, so the ship visits this random
  // point before it turns to its exit corner.
  ship.nav_lock = 1;
  ship.nav_target_x = (roll_dice(1, star_count) - 1) * 100;
  ship.nav_target_y = (roll_dice(1, star_count) - 1) * 100;
  ship.nav_target_system = no_system;
  ship.leaving_system = 0;
}

void arm(enemy_record& enemy, const ship_record& player) {
  const int player_hulls = std::max<int>(player.hulls, 1);
  const std::int64_t rating =
      roll_dice(1, std::max(0, player.shield_power / 100 / player_hulls * 2));
  // A ship with a vast shield rating meets ships whose shields are held to the fields' range.
  enemy.fore_shield_level = saturate(rating * 100);
  enemy.aft_shield_level = saturate(rating * 100);
  enemy.shield_power = saturate(rating * enemy.hulls * 100);
  enemy.fore_shields = 0;
  enemy.aft_shields = 0;
  enemy.hull_points = enemy.hulls * 100;
  enemy.torpedoes = 30;
  enemy.missiles = 500;
  enemy.reload_clock = 0;
  enemy.tubes = {slot_empty, slot_not_fitted, slot_not_fitted, slot_not_fitted};
  const int fitted = roll_dice(1, 3);
  // Launchers are fitted from the first upwards and start empty, so a new ship has no missiles
  // ready to fire.
  for (int l = 0; l < 3; ++l) {
    enemy.launchers[static_cast<std::size_t>(l)] = l < fitted ? slot_empty : slot_not_fitted;
  }
}

// Ships are named by their bare number and other objects by 1000 plus their owner, which keeps the
// latter clear of the computer ships' numbers, 101 to 998.
int target_value(const space_object& target) {
  return target.object_type == ship_object ? target.owner : 1000 + target.owner;
}

// Looks from the last launcher to the first and tries only the first loaded one it meets, so one
// call launches from one launcher at most. If the launch is refused, the launcher keeps its load
// and no other is tried.
void fire_missiles(enemy_record& enemy, const space_object& target) {
  for (int l = 2; l >= 0; --l) {
    std::int16_t& held = enemy.launchers[static_cast<std::size_t>(l)];
    if (held != slot_loaded && held != launcher_pair) continue;
    if (launch_missiles(enemy.object_slot, target_value(target), held)) held = slot_empty;
    return;
  }
}

// Loading and firing take separate turns: an empty tube is loaded on one call and fired on the
// next, so a ship staying close fires on every second call.
void use_tube(enemy_record& enemy, const space_object& ship, const space_object& player) {
  std::int16_t& tube = enemy.tubes[0];
  if (tube == slot_loaded) {
    tube = slot_empty;
    torpedo_strike(ship, bearing(game().angles, player.x, player.y, ship.x, ship.y));
  } else if (tube == slot_empty) {
    tube = slot_loaded;
  }
}

void engage(enemy_record& enemy, const space_object& ship, const space_object& player) {
  const engage_ranges r = ranges_of(ship.owner);
  // The differences are taken in 64 bits so that far apart coordinates cannot overflow. The limits
  // apply to each axis, making the ranges squares: an Imperial ship at 2500, 2500 still uses its
  // tube although the straight distance is about 3535.
  const std::int64_t dx = std::llabs(std::int64_t{player.x} - ship.x);
  const std::int64_t dy = std::llabs(std::int64_t{player.y} - ship.y);
  if (dx > r.far || dy > r.far) return;
  if (dx <= r.near && dy <= r.near) {
    use_tube(enemy, ship, player);
  } else {
    fire_missiles(enemy, player);
  }
}

// Where the player's ship flies in interstellar space, if it does.
const space_object* player_in_space() {
  const flight_state& f = flight();
  if (f.own_slot == no_own_slot) return nullptr;
  const space_object& own = entry(f.own_slot);
  return own.free == 0 && own.system == no_system ? &own : nullptr;
}

// Acts only once the navigation lock is off. object_count holds the exit corner as 1 to 4, so 3
// leads to (99900, 99900); the clamp keeps any other value inside the table.
void head_for_corner(int i) {
  space_object& ship = computer_ship_object(i);
  if (ship.nav_lock != 0) return;
  const int exit = std::clamp<int>(ship.object_count, 1, 4) - 1;
  const corner& c = corners[exit];
  if (ship.x == c.x && ship.y == c.y) {
    // The entry must be freed first, because create_computer_ship refuses an entry in use.
    ship.free = 1;
    create_computer_ship(i, computer_ship(i).object_slot);
    return;
  }
  ship.nav_target_x = c.x;
  ship.nav_target_y = c.y;
  ship.nav_target_system = no_system;
  ship.nav_lock = 1;
}

void act(int i, const sensor_grid& sensors) {
  enemy_record& enemy = computer_ship(i);
  const space_object& ship = computer_ship_object(i);
  const int sensed = sensors.nearest(flight().objects, ship);
  const std::uint8_t raised = sensed >= 0 ? 1 : 0;
  enemy.fore_shields = raised;
  enemy.aft_shields = raised;
  const space_object* player = player_in_space();
  // A player in interstellar space is engaged on a roll of 5 to 10, or whatever the roll when
  // nothing is sensed; engage still checks the range. On 1 to 4 the missiles go to the nearest
  // sensed object instead. The die is thrown only when there is such a player, which matters to
  // scripted dice.
  if (player != nullptr && (roll_dice(1, 10) > 4 || sensed < 0)) {
    engage(enemy, ship, *player);
  } else if (sensed >= 0) {
    fire_missiles(enemy, entry(sensed));
  }
  if (computer_ship_alive(i)) head_for_corner(i);
}

bool valid_ship(int i) { return i >= 0 && i < computer_ship_count(); }

}  // namespace

int computer_ship_count() {
  return std::clamp(settings().computer_enemies, 1, computer_ship_limit);
}

enemy_record& computer_ship(int i) { return flight().enemies[static_cast<std::size_t>(i)]; }

space_object& computer_ship_object(int i) {
  // The clamp makes even a bad slot yield a valid reference, but not necessarily to this ship, so
  // callers check computer_ship_alive.
  const int slot = std::clamp<int>(computer_ship(i).object_slot, 0, flight_object_count - 1);
  return entry(slot);
}

bool computer_ship_alive(int i) {
  const std::int16_t slot = computer_ship(i).object_slot;
  if (slot < 0 || slot >= flight_object_count) return false;
  // A dead ship's entry may hold the player's ship or a missile by now.
  const space_object& o = entry(slot);
  // The owner number tells a computer ship from a player's, whose number is below
  // max_players_limit.
  return o.free == 0 && o.object_type == ship_object && o.owner >= max_players_limit;
}

void create_computer_ship(int i, int e) {
  if (!valid_ship(i) || e < 0 || e >= flight_object_count || entry(e).free == 0) return;
  enemy_record& enemy = computer_ship(i);
  const ship_record& player = game().roster.ship;
  enemy = enemy_record{};
  enemy.object_slot = static_cast<std::int16_t>(e);
  // The ship is built aside and copied in at the end, so its entry stays free while
  // new_ship_number looks for numbers in use. The order of the rolls is fixed by the tests'
  // scripted dice.
  space_object ship;
  ship.owner = new_ship_number();
  // Three dice with half the player's hulls as sides: 10 hulls give 3 to 15.
  enemy.hulls = static_cast<std::int16_t>(roll_dice(3, std::max(0, player.hulls / 2)));
  place_at_random_star(ship);
  set_engines(ship, enemy.hulls);
  set_first_destination(ship);
  ship.object_type = ship_object;
  ship.object_count = static_cast<std::int16_t>(roll_dice(1, 4));
  ship.free = 0;
  ship.object_uid = flight().next_uid++;
  ship.stamp_time = flight_now();
  entry(e) = ship;
  arm(enemy, player);
}

void create_computer_ships() {
  for (int i = 0; i < computer_ship_count(); ++i) create_computer_ship(i, i);
}

void computer_ships_act() {
  sensor_grid sensors;
  // Built once, before the first ship acts, and shared by all the ships in this tick.
  sensors.build(flight().objects, game().current_slot);
  for (int i = 0; i < computer_ship_count(); ++i) {
    if (computer_ship_alive(i)) act(i, sensors);
  }
}

int find_computer_ship(int number) {
  for (int i = 0; i < computer_ship_count(); ++i) {
    if (computer_ship_alive(i) && computer_ship_object(i).owner == number) return i;
  }
  return computer_ship_count();
}

int computer_ship_at(int slot) {
  for (int i = 0; i < computer_ship_count(); ++i) {
    // The slot alone is not enough, since a dead ship's record keeps its old object_slot.
    if (computer_ship(i).object_slot == slot && computer_ship_alive(i)) return i;
  }
  return computer_ship_count();
}

std::string computer_ship_kind(int number) {
  char name[32];
  std::snprintf(name, sizeof name, is_skree(number) ? "Skree ship %d" : "Imperial ship %d", number);
  return name;
}
