/*
 * Holds the table of components and the arithmetic that decides how many units of a row may be
 * bought or sold. buy_offer narrows one figure through each bound in turn, sell_limit finds what
 * the ship can spare, and add_to_ship writes a settled count into the record. Rows count in screen
 * units, and engine and shield power are stored as a hundred per unit, so carried divides and
 * add_to_ship multiplies. Hulls go their own way through hull_refusal.
 */
#include "drydock/yard_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Rows index this table directly, so its order must be that of yard_row. The third figure is units
// per unit of free room: ten Crew's Quarters fill one, and 0 leaves the room out of the reckoning.
constexpr yard_component components[yard_row_count] = {
    {"Hulls", 0.0, 0.0, stock_item::none},
    {"Warp Engine Power Rating", 1250.0, 40.0, stock_item::none},
    {"Shield Power Rating", 25.0, 1000.0, stock_item::none},
    {"Fuel Tanks", 2000.0, 4.0, stock_item::none},
    {"Crew's Quarters", 300.0, 10.0, stock_item::none},
    {"Mercenaries", 1.0, 0.0, stock_item::mercenaries},
    {"Fighter Bays", 1000.0, 3.3333333333333335, stock_item::none},
    {"Fighters", 300.0, 0.0, stock_item::fighters},
    {"Missile Launchers", 1500.0, 4.0, stock_item::none},
    {"Missiles", 70.0, 1000.0, stock_item::missiles},
    {"Hyperspace Torpedo Tubes", 2000.0, 5.0, stock_item::none},
    {"Hyperspace Torpedos", 60.0, 500.0, stock_item::torpedoes},
    {"Probes", 100.0, 1.0 / 0.003, stock_item::probes},
};

// The bounds are doubles, so differences and products with them cannot wrap as integers would.
constexpr double short_field = std::numeric_limits<std::int16_t>::max();
constexpr double long_field = std::numeric_limits<std::int32_t>::max();

// Units the ship's record can still hold, so that no purchase wraps a field around.
double field_room(int row, const ship_record& ship) {
  switch (row) {
    case engine_row:
    case shield_row:
      // Power is kept a hundredfold in 32 bits, so the field holds 21474836 whole units; those
      // already carried come off that.
      return std::floor(long_field / 100.0) - static_cast<double>(carried(row, ship));
    case mercenaries_row:
    case fighters_row:
      return long_field - static_cast<double>(carried(row, ship));
    default:
      // The remaining rows are bounded by 32767, the largest value of a 16-bit field.
      return short_field - static_cast<double>(carried(row, ship));
  }
}

// Room for mercenaries and fighters is their quarters and bays, not the hull.
double capacity_room(int row, const ship_record& ship) {
  if (row == mercenaries_row)
    return double{mercenaries_per_quarter} * ship.crew_quarters - ship.mercenaries;
  if (row == fighters_row) return double{fighters_per_bay} * ship.fighter_bays - ship.fighters;
  // Engines may reach 14 units per hull. With 10 hulls and a power of 9050 that leaves 140 - 90.5,
  // so 49 units; dividing as a double keeps the half unit that carried would drop.
  if (row == engine_row) return std::floor(14.0 * ship.hulls - ship.engine_power / 100.0);
  // Other rows have no capacity of their own, and this value is too large to bind before
  // field_room does.
  return long_field;
}

std::int16_t short_sum(std::int16_t value, std::int32_t count) {
  // The sum is made in int and then narrowed, so count must already be bounded; for purchases
  // field_room does that.
  return static_cast<std::int16_t>(value + count);
}

// Only slots not fitted are filled, from the front, and damaged ones stay damaged. A count beyond
// the empty slots is dropped, and a negative one does nothing, so this cannot remove a slot.
template <typename Slots>
void fill_empty_slots(Slots& slots, std::int32_t count) {
  for (std::int16_t& slot : slots) {
    if (count <= 0) return;
    if (slot == slot_not_fitted) {
      slot = 0;
      --count;
    }
  }
}

}  // namespace

// row must lie from 0 to yard_row_count - 1, since it is used as an index without a check.
const yard_component& component(int row) { return components[row]; }

bool needs_yards(int row) { return components[row].stock == stock_item::none; }

double unit_price(int row, const dock_terms& terms) {
  if (!needs_yards(row) && terms.kind == dock_kind::own_colony) return 0.0;
  // Missiles at a base cost of 70 and a factor of 1.5 come to 105 credits each.
  return components[row].base_cost * terms.price_factor;
}

int yard_limit(int row, const dock_terms& terms) {
  const int limit = terms.hull_limit;
  // The totals grow with the hull limit in whole numbers. A limit of 10 allows 90 engine units,
  // 1500 shield units, 6 tanks, 2 launchers and 2 tubes; from 12 on launchers stay at 3, and from
  // 16 on tubes stay at 4.
  switch (row) {
    case hulls_row:
      return limit;
    case engine_row:
      return 9 * limit;
    case shield_row:
      return 150 * limit;
    case tanks_row:
      return limit / 2 + 1;
    case launchers_row:
      return std::min(3, limit / 4);
    case tubes_row:
      return std::min(4, limit / 4);
    default:
      return -1;
  }
}

long carried(int row, const ship_record& ship) {
  switch (row) {
    case hulls_row:
      return ship.hulls;
    case engine_row:
      // A part of a unit is dropped: a power of 9050 counts as 90.
      return ship.engine_power / 100;
    case shield_row:
      return ship.shield_power / 100;
    case tanks_row:
      return ship.fuel_tanks;
    case quarters_row:
      return ship.crew_quarters;
    case mercenaries_row:
      return ship.mercenaries;
    case bays_row:
      return ship.fighter_bays;
    case fighters_row:
      return ship.fighters;
    case launchers_row:
      return installed_launchers(ship);
    case missiles_row:
      return ship.missiles;
    case tubes_row:
      return installed_tubes(ship);
    case torpedoes_row:
      return ship.torpedoes;
    default:
      return ship.probes;
  }
}

double buy_offer(int row, const ship_record& ship, const colony_record& colony,
                 const dock_terms& terms) {
  if (row == hulls_row) return 0.0;
  const yard_component& c = components[row];
  // The bounds can be applied in any order, since each can only lower the offer; a negative one is
  // left for the last line to turn into 0.
  double offer = at_most(field_room(row, ship), capacity_room(row, ship));
  const int limit = yard_limit(row, terms);
  // A ship that carries more than this yard fits gets a negative difference here and so can buy
  // none, but it keeps what it has.
  if (limit >= 0) offer = at_most(offer, static_cast<double>(limit - carried(row, ship)));
  if (c.units_per_room > 0.0)
    offer = at_most(offer, std::floor(free_room(ship) * c.units_per_room));
  const double price = unit_price(row, terms);
  // Credits of 5000 at 105 each pay for floor(47.6), so 47. A price of 0 sets no bound and must
  // not be divided by.
  if (price > 0.0) offer = at_most(offer, std::floor(ship.credits / price));
  if (c.stock != stock_item::none) {
    offer = at_most(offer, stock_offer(colony, c.stock, terms.kind == dock_kind::own_colony));
  }
  // The comparison also fails for a value that is not a number, which therefore becomes 0.
  return offer > 0.0 ? offer : 0.0;
}

double sell_limit(int row, const ship_record& ship) {
  double limit = 0.0;
  switch (row) {
    case engine_row:
      // One unit of engine power per hull has to stay aboard, the same floor hull_refusal keeps:
      // 90 units on 10 hulls leave 80 to sell.
      limit = static_cast<double>(carried(row, ship) - ship.hulls);
      break;
    case shield_row:
      limit = std::floor(ship.shield_power * 0.01);
      break;
    case tanks_row:
      // The last tank cannot be sold.
      limit = ship.fuel_tanks - 1;
      break;
    case quarters_row:
      // Rounding up keeps a partly filled quarter for the mercenaries in it; the bays below are
      // kept for their fighters in the same way.
      limit = ship.crew_quarters - std::ceil(ship.mercenaries / double{mercenaries_per_quarter});
      break;
    case bays_row:
      limit = ship.fighter_bays - std::ceil(ship.fighters / double{fighters_per_bay});
      break;
    case hulls_row:
    case launchers_row:
    case tubes_row:
      break;
    default:
      // Mercenaries, fighters, missiles, torpedoes and probes can all be sold down to none.
      limit = static_cast<double>(carried(row, ship));
  }
  return limit > 0.0 ? limit : 0.0;
}

void add_to_ship(int row, ship_record& ship, std::int32_t count) {
  switch (row) {
    case hulls_row:
      ship.hulls = short_sum(ship.hulls, count);
      // A new hull brings its own 100 points and mends nothing: 10 hulls with 950 points become 11
      // with 1050, still 50 short.
      ship.hull_points += 100 * count;
      recompute_speed(ship, ship.hulls);
      break;
    case engine_row:
      ship.engine_power += 100 * count;
      // Speed rests on engine power as well as hulls, so both rows recompute it after their
      // change.
      recompute_speed(ship, ship.hulls);
      break;
    case shield_row:
      ship.shield_power += 100 * count;
      break;
    case tanks_row:
      ship.fuel_tanks = short_sum(ship.fuel_tanks, count);
      break;
    case quarters_row:
      ship.crew_quarters = short_sum(ship.crew_quarters, count);
      break;
    case mercenaries_row:
      ship.mercenaries += count;
      break;
    case bays_row:
      ship.fighter_bays = short_sum(ship.fighter_bays, count);
      break;
    case fighters_row:
      ship.fighters += count;
      break;
    case launchers_row:
      fill_empty_slots(ship.missile_launchers, count);
      break;
    case missiles_row:
      ship.missiles = short_sum(ship.missiles, count);
      break;
    case tubes_row:
      fill_empty_slots(ship.torpedo_tubes, count);
      break;
    case torpedoes_row:
      ship.torpedoes = short_sum(ship.torpedoes, count);
      break;
    default:
      ship.probes = short_sum(ship.probes, count);
  }
}

const char* hull_refusal(const ship_record& ship, const dock_terms& terms, char* buffer, int size) {
  if (ship.hulls >= terms.hull_limit) {
    return "\aThis ship yard does not have the facilities to add another hull.";
  }
  const double price = next_hull_price(ship.hulls, terms.price_factor);
  // Written as a negated comparison so that credits or a price that are not a number refuse the
  // hull as well.
  if (!(ship.credits >= price)) {
    std::snprintf(buffer, static_cast<std::size_t>(size),
                  "\aYou do not have enough credits.  %0.0f are required.", price);
    // The text lives in the caller's buffer, which must outlast its use; the other refusals are
    // fixed strings.
    return buffer;
  }
  // The power is spread over the hulls after the purchase, in whole numbers: 1050 over 11 gives 95
  // and is refused, while 1100 gives 100 and passes.
  if (ship.engine_power / (ship.hulls + 1) < 100) {
    return "\aAdding another hull would bring your top velocity below Warp Factor 1.0.";
  }
  return nullptr;
}
