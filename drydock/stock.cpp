/*
 * Maps each stock a dock trades to its amount and threshold in the colony record, and does the
 * arithmetic of offers and settlements. stock_offer tells how much may be sold; settle_with_colony
 * changes stock and treasury in the record it is given and leaves storing it to the caller.
 */
#include "drydock/stock.h"

#include <algorithm>
#include <cmath>

namespace {

struct stock_fields {
  double colony_record::*stock;
  double colony_record::*threshold;
};

stock_fields fields_of(stock_item item) {
  switch (item) {
    case stock_item::mercenaries:
      // For mercenaries max_troops serves as the threshold.
      return {&colony_record::mercenaries, &colony_record::max_troops};
    case stock_item::fighters:
      return {&colony_record::fighters, &colony_record::fighters_threshold};
    case stock_item::torpedoes:
      return {&colony_record::torpedoes, &colony_record::torpedoes_threshold};
    case stock_item::probes:
      return {&colony_record::probes, &colony_record::probes_threshold};
    case stock_item::missiles:
    case stock_item::none:
      break;
  }
  return {&colony_record::missiles, &colony_record::missiles_threshold};
}

}  // namespace

double& stock_of(colony_record& colony, stock_item item) { return colony.*fields_of(item).stock; }

double stock_offer(const colony_record& colony, stock_item item, bool own_colony) {
  if (item == stock_item::none) return 0.0;
  const stock_fields f = fields_of(item);
  const double spare = own_colony ? colony.*f.stock : colony.*f.stock - colony.*f.threshold;
  // 50.7 in stock over a threshold of 20 offers 30.
  const double whole = std::floor(spare);
  return whole > 0.0 ? whole : 0.0;
}

void settle_with_colony(colony_record& colony, stock_item item, double moved, double paid) {
  colony.metals = std::max(colony.metals + paid, 0.0);
  if (item != stock_item::none) stock_of(colony, item) -= moved;
}

double at_most(double offer, double bound) {
  // std::min would return the offer for a NaN bound, since comparisons with NaN are false.
  if (std::isnan(bound)) return 0.0;
  return std::min(offer, bound);
}
