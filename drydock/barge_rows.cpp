/*
 * Holds the rules for the barge's four items: price, amount carried, how many can be bought or
 * sold, and how a trade changes the ship. Everything is looked up by row in one table, where an
 * item without a stock counts as built by the yards. The limits are worked out separately from the
 * change, so callers must ask barge_offer() or barge_sell_limit() before add_to_barge().
 */
#include "drydock/barge_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct barge_item {
  const char* name;
  double base_cost;
  stock_item stock;
  std::int32_t ship_record::*field;
};

// Indexed by barge_row, so the entries must stay in that enum's order.
constexpr barge_item items[barge_row_count] = {
    {"Crew's Quarters", 450.0, stock_item::none, &ship_record::barge_crew_quarters},
    {"Mercenaries", 1.0, stock_item::mercenaries, &ship_record::barge_mercenaries},
    {"Fighter Bays", 1500.0, stock_item::none, &ship_record::barge_fighter_bays},
    {"Fighters", 300.0, stock_item::fighters, &ship_record::barge_fighters},
};

// The largest count a 32-bit field can hold; a double represents it exactly.
constexpr double long_field = std::numeric_limits<std::int32_t>::max();

// What the barge's quarters or bays can still hold of mercenaries or fighters.
double free_capacity(int row, const ship_record& ship) {
  if (row == barge_mercenaries_row) {
    return double{mercenaries_per_quarter} * ship.barge_crew_quarters - ship.barge_mercenaries;
  }
  return double{fighters_per_bay} * ship.barge_fighter_bays - ship.barge_fighters;
}

}  // namespace

const char* barge_item_name(int row) { return items[row].name; }
bool barge_needs_yards(int row) { return items[row].stock == stock_item::none; }
stock_item barge_stock(int row) { return items[row].stock; }

double barge_price(int row, const dock_terms& terms) {
  if (!barge_needs_yards(row) && terms.kind == dock_kind::own_colony) return 0.0;
  return items[row].base_cost * terms.price_factor;
}

long barge_carried(int row, const ship_record& ship) { return ship.*items[row].field; }

double barge_offer(int row, const ship_record& ship, const colony_record& colony,
                   const dock_terms& terms) {
  double offer = long_field - static_cast<double>(barge_carried(row, ship));
  const double price = barge_price(row, terms);
  // A price of 0, as for stock items at the player's own colony, sets no limit and must not be
  // divided by. At a price of 300, 1000 credits pay for 3.
  if (price > 0.0) offer = at_most(offer, std::floor(ship.credits / price));
  if (!barge_needs_yards(row)) {
    offer =
        at_most(offer, stock_offer(colony, items[row].stock, terms.kind == dock_kind::own_colony));
    offer = at_most(offer, free_capacity(row, ship));
  }
  // More aboard than the barge has room for makes the offer negative, which becomes 0 here.
  return offer > 0.0 ? offer : 0.0;
}

double barge_sell_limit(int row, const ship_record& ship) {
  double limit = static_cast<double>(barge_carried(row, ship));
  // Quarters in use can't be sold. Rounding up keeps a partly filled one: two full quarters and
  // one more mercenary hold back three.
  if (row == barge_quarters_row)
    limit -= std::ceil(ship.barge_mercenaries / double{mercenaries_per_quarter});
  if (row == barge_bays_row) limit -= std::ceil(ship.barge_fighters / double{fighters_per_bay});
  return limit > 0.0 ? limit : 0.0;
}

void add_to_barge(int row, ship_record& ship, std::int32_t count) {
  // No limit is checked here; a count beyond them would leave the field negative or overflow it.
  ship.*items[row].field += count;
  if (barge_needs_yards(row)) {
    ship.barge_hulls = barge_hulls_needed(ship.barge_crew_quarters, ship.barge_fighter_bays);
  }
}

void install_barge_on(ship_record& ship, std::int16_t colony) {
  ship.barge_hulls = 1;
  ship.barge_crew_quarters = 1;
  ship.barge_fighter_bays = 1;
  ship.barge_mercenaries = 0;
  ship.barge_fighters = 0;
  ship.barge_planet = colony;
  ship.barge_engaged = 0;
}
