/*
 * Computes what a dock charges and how a ship's parts turn into room, speed and shield strength.
 * terms_of_dock fixes the price factor and hull limit, and hull_price drives both the cost of
 * another hull and the size of ship a yard can take. The performance functions write their results
 * into the ship record, so they must be called again after engines, shields or hulls change.
 */
#include "drydock/design_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Past this the price of a hull no longer fits any count the records can hold.
constexpr std::int32_t largest_hull_count = std::numeric_limits<std::int16_t>::max();

template <typename Slots>
int installed(const Slots& slots) {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                        [](std::int16_t code) { return code != slot_not_fitted; }));
}

}  // namespace

dock_terms terms_of_dock(const colony_record& colony, int player) {
  dock_terms terms;
  // An imperial world keeps the defaults of dock_terms: full price, 50 hulls and yards, whatever
  // ship_yards says.
  if (colony.owner == owner_imperial) return terms;
  terms.hull_limit = yard_hull_limit(colony.ship_yards);
  terms.has_yards = colony.ship_yards >= 1.0;
  // Ownership is tested before port access, so an owner pays a quarter even where the port is open
  // to all.
  if (colony.owner == player) {
    terms.kind = dock_kind::own_colony;
    terms.price_factor = 0.25;
  } else if (colony.port_access == port_open_to_all) {
    terms.kind = dock_kind::open_colony;
  } else {
    terms.kind = dock_kind::team_colony;
    terms.price_factor = 0.5;
  }
  return terms;
}

double hull_price(std::int32_t n) {
  // For n = 10 the triangle is 55 and tens is 2, giving 11000. Anything below 1 is priced as 1.
  const double triangle = n <= 1 ? 1.0 : static_cast<double>(n) * (n + 1.0) / 2.0;
  const std::int32_t tens = n / 10 + 1;
  return 100.0 * tens * triangle;
}

double next_hull_price(int hulls, double price_factor) {
  return hull_price(hulls + 7) * (1.0 / 3.0) * price_factor;
}

std::int16_t yard_hull_limit(double ship_yards) {
  // Finds the first hull whose price reaches ship_yards and returns the one before. With 301
  // yards, hull 2 (300) passes and hull 3 (600) stops the search, so the limit is 2; with exactly
  // 300 it is 1. Starting at 2 makes 1 the smallest answer, and the bound on e keeps the result
  // within 16 bits.
  std::int32_t e = 2;
  while (e < largest_hull_count && !(hull_price(e) >= ship_yards)) ++e;
  return static_cast<std::int16_t>(e - 1);
}

int installed_launchers(const ship_record& ship) { return installed(ship.missile_launchers); }
int installed_tubes(const ship_record& ship) { return installed(ship.torpedo_tubes); }

double volume_occupied(const ship_record& ship) {
  // Engine and shield power count per hundred units: 2400 of engine power fills 0.6 of a hull.
  return 0.025 * (ship.engine_power / 100.0) + 0.001 * (ship.shield_power / 100.0) +
         0.1 * ship.crew_quarters + 0.25 * ship.fuel_tanks + 0.3 * ship.fighter_bays +
         0.001 * ship.missiles + 0.002 * ship.torpedoes + 0.003 * ship.probes +
         0.25 * installed_launchers(ship) + 0.2 * installed_tubes(ship);
}

double free_room(const ship_record& ship) { return ship.hulls - volume_occupied(ship); }

void recompute_speed(ship_record& ship, int hulls) {
  if (hulls <= 0) return;
  // Whole-number division drops fractions at each step: a warp of 150 gives an acceleration of 37
  // and a turn of 11.
  ship.max_warp = ship.engine_power / hulls;
  ship.acceleration = ship.max_warp / 4;
  ship.max_turn = static_cast<std::int16_t>(ship.max_warp * 750 / 10000);
}

void recompute_performance(ship_record& ship, bool with_barge) {
  const int hulls = ship.hulls + (with_barge ? ship.barge_hulls : 0);
  // recompute_speed has its own check, but the shield division below needs this one.
  if (hulls <= 0) return;
  recompute_speed(ship, hulls);
  const std::int32_t cap = ship.shield_power / hulls;
  // Levels are only ever lowered here; a smaller hull count raises the cap but does not recharge
  // the shields.
  ship.fore_shield_level = std::min(ship.fore_shield_level, cap);
  ship.aft_shield_level = std::min(ship.aft_shield_level, cap);
}

std::int16_t barge_hulls_needed(std::int32_t crew_quarters, std::int32_t fighter_bays) {
  const double hulls = std::ceil(0.3 * fighter_bays + 0.1 * crew_quarters);
  // Limited before the cast, because a double too large for 16 bits has no defined conversion.
  return static_cast<std::int16_t>(std::min(hulls, 32767.0));
}

repair_prices repair_prices_at(dock_kind kind) {
  switch (kind) {
    case dock_kind::own_colony:
      return {25.0, 35.0, 25.0};
    case dock_kind::team_colony:
      return {50.0, 75.0, 50.0};
    // Both full-price docks leave the switch for the common return below.
    case dock_kind::imperial_world:
    case dock_kind::open_colony:
      break;
  }
  return {100.0, 150.0, 100.0};
}
