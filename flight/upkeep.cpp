/*
 * Recharges the shields and reloads the launchers of one ship for the time its movement step took.
 * ship_upkeep finds from the ship's slot whether it is the player's or a computer ship's and wraps
 * its records in a combatant, so that the same two functions serve both.
 */
#include "flight/upkeep.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/game_state.h"
#include "flight/enemies.h"
#include "flight/flight_state.h"

namespace {

// The gain is worked out in 64 bits, so a long step cannot overflow before the cap applies. A
// level already above the cap is brought down to it.
std::int32_t recharged(std::int32_t level, bool raised, std::int32_t elapsed, std::int32_t cap) {
  const std::int64_t gain = std::int64_t{elapsed} * (raised ? 10 : 20);
  return static_cast<std::int32_t>(std::min<std::int64_t>(level + gain, cap));
}

void pay_for(std::int32_t level, std::uint8_t& raised, space_object& object) {
  if (raised == 0) return;
  // Level 1000 over 100 elapsed costs 1000 * 50 / 100 = 500, times 100 / 100, so 500 fuel.
  const std::int64_t cost = (std::int64_t{level} * 50 / 100) * object.elapsed / 100;
  if (object.fuel >= cost) {
    object.fuel = static_cast<std::int32_t>(object.fuel - cost);
  } else {
    raised = 0;
  }
}

}  // namespace

void recharge_shields(combatant ship) {
  const std::int32_t cap = ship.shield_hulls > 0 ? ship.shield_power / ship.shield_hulls : 0;
  const std::int32_t elapsed = ship.object.elapsed;
  ship.fore_level = recharged(ship.fore_level, ship.fore_raised != 0, elapsed, cap);
  ship.aft_level = recharged(ship.aft_level, ship.aft_raised != 0, elapsed, cap);
  // Payment follows the recharge and so is based on the new levels. The fore shield pays first and
  // has first call on scarce fuel.
  pay_for(ship.fore_level, ship.fore_raised, ship.object);
  pay_for(ship.aft_level, ship.aft_raised, ship.object);
}

void auto_reload(combatant ship) {
  const std::int64_t gathered = std::int64_t{ship.reload_clock} + ship.object.elapsed;
  // The clock keeps only what is not above a period; each period gathered offers one reload.
  const std::int64_t periods = gathered > 100 ? (gathered - 1) / 100 : 0;
  // A clock of 0 and 250 elapsed give 249 / 100 = 2 periods and leave 50. Periods that find no
  // missile or no open launcher are used up all the same.
  ship.reload_clock = static_cast<std::int32_t>(gathered - periods * 100);
  for (std::int64_t period = 0; period < periods && ship.missiles > 0; ++period) {
    const auto open = std::find_if(ship.launchers.begin(), ship.launchers.end(),
                                   [](std::int16_t held) { return held == 0 || held == 1; });
    if (open == ship.launchers.end()) return;
    ++*open;
    --ship.missiles;
  }
}

void ship_upkeep(space_object& ship) {
  flight_state& f = flight();
  const std::ptrdiff_t slot = &ship - f.objects.data();
  // A ship that is not an element of the flight's table gets no upkeep.
  if (slot < 0 || slot >= flight_object_count) return;
  if (slot == f.own_slot) {
    const combatant player = player_combatant(ship, game().roster.ship);
    recharge_shields(player);
    auto_reload(player);
    return;
  }
  const int i = computer_ship_at(static_cast<int>(slot));
  if (i >= computer_ship_count()) return;
  const combatant enemy = computer_combatant(ship, computer_ship(i));
  recharge_shields(enemy);
  auto_reload(enemy);
}
