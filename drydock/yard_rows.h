#pragma once

#include <cstdint>

#include "core/records.h"
#include "drydock/design_rules.h"
#include "drydock/stock.h"

// The components the Ship Yards sell, in screen order, with what each costs, how much room a
// unit takes and how far a dock lets a ship buy or sell it.

enum yard_row : int {
  hulls_row,
  engine_row,
  shield_row,
  tanks_row,
  quarters_row,
  mercenaries_row,
  bays_row,
  fighters_row,
  launchers_row,
  missiles_row,
  tubes_row,
  torpedoes_row,
  probes_row,
  yard_row_count
};

struct yard_component {
  const char* name;
  double base_cost;
  double units_per_room;  // 0: takes no room
  stock_item stock;       // none: built by the yards, not taken from the colony's stock
};

const yard_component& component(int row);
bool needs_yards(int row);
double unit_price(int row, const dock_terms& terms);
// How many the yard may fit in total; -1 for no limit.
int yard_limit(int row, const dock_terms& terms);
// What the ship has of the row, as the screen counts it.
long carried(int row, const ship_record& ship);
// Whole units the ship may buy now; 0 for hulls, which are bought one at a time.
double buy_offer(int row, const ship_record& ship, const colony_record& colony,
                 const dock_terms& terms);
// Whole units the ship may sell; 0 for the rows that cannot be sold.
double sell_limit(int row, const ship_record& ship);
// Adds count units (negative: takes them away) to the ship.
void add_to_ship(int row, ship_record& ship, std::int32_t count);

// Why one more hull cannot be added (a text with its bell), or nullptr when it can.
const char* hull_refusal(const ship_record& ship, const dock_terms& terms, char* buffer, int size);
