/*
 * Subtracts eight kinds of workers from the colonists; the early return for tiny colonies also
 * keeps the division from a zero divisor.
 */
#include "colonies/unemployment.h"

#include <algorithm>

void compute_unemployment(const colony_record& c, double& unemployed, double& rate) {
  unemployed = 0.0;
  rate = 0.0;
  if (c.colonists < 1.0) return;
  const double employed = c.basic_industry + c.refining + c.armaments + c.mining + c.bureaucrats +
                          c.construction + c.ship_yards + c.service;
  unemployed = std::max(c.colonists - employed, 0.0);
  rate = unemployed / c.colonists;
}
