#pragma once

#include <cstdint>

#include "core/records.h"
#include "drydock/design_rules.h"
#include "drydock/stock.h"

// The Assault Barge's four items: its quarters and bays, built by the yards, and the
// mercenaries and fighters they hold, taken from the colony's stock.

enum barge_row : int {
  barge_quarters_row,
  barge_mercenaries_row,
  barge_bays_row,
  barge_fighters_row,
  barge_row_count
};

const char* barge_item_name(int row);
bool barge_needs_yards(int row);
stock_item barge_stock(int row);
double barge_price(int row, const dock_terms& terms);
long barge_carried(int row, const ship_record& ship);
double barge_offer(int row, const ship_record& ship, const colony_record& colony,
                   const dock_terms& terms);
double barge_sell_limit(int row, const ship_record& ship);
// Adds count units (negative: takes them away); the barge's hull count follows its size.
void add_to_barge(int row, ship_record& ship, std::int32_t count);

inline constexpr double barge_price_at_own_colony = 350000.0;
inline constexpr double barge_price_elsewhere = 500000.0;
// The hookups and an empty barge of one quarters and one bay, parked at the colony (the
// barge is parked by colony number, which also names its planet).
void install_barge_on(ship_record& ship, std::int16_t colony);
