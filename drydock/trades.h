#pragma once

#include <cstdint>

#include "drydock/dock_visit.h"
#include "drydock/stock.h"

// A purchase or a sale on one row of a dock screen: the count asked on the message line,
// then one trade with the colony that checks the offer again against the colony as it is
// now. The rows of a screen are described by its rules.
struct trade_rules {
  double (*offer)(int row, const ship_record& ship, const colony_record& colony,
                  const dock_terms& terms);
  double (*sell_limit)(int row, const ship_record& ship);
  void (*add)(int row, ship_record& ship, std::int32_t count);
  double (*price)(int row, const dock_terms& terms);
  stock_item (*stock)(int row);
  // Whether the row's counts are asked with ask_count rather than ask_amount.
  bool (*counted)(int row);
  // The default answer of a purchase for the offer.
  double (*first_offer)(int row, double offer);
};

void buy_row(const dock_visit& visit, const trade_rules& rules, int row);
void sell_row(const dock_visit& visit, const trade_rules& rules, int row);
