/*
 * Divides a colony's people among bureaucracy and industries, then rates the living standard by
 * the result. assign_work_force has to run first, because compute_living_standard reads the worker
 * counts it sets.
 */
#include "colonies/work_force.h"

#include <algorithm>

namespace {

// Puts wanted workers into an industry of the given capacity; returns the workers it cannot
// take.
double staff(double& industry, double wanted, double capacity) {
  industry = std::min(wanted, capacity);
  return std::max(wanted - capacity, 0.0);
}

}  // namespace

void assign_work_force(colony_record& c) {
  c.bureaucrats = c.colonists * (c.tax_rate * 0.5 + 10.0) * 0.01;
  // The floor of 0.01 keeps the divisions below defined in an empty colony.
  const double work_force = std::max(c.colonists - c.bureaucrats, 0.01);
  c.construction = c.construction_share * work_force;
  staff(c.service, c.service_wanted * work_force, c.service_capacity);
  // Refining must be staffed before mining, which takes its surplus: 300 wanted with room for 200
  // sends 100 on to the mines. Ship yards and armaments are paired the same way.
  const double refining_excess =
      staff(c.refining, c.refining_wanted * work_force, c.refining_capacity);
  staff(c.mining, c.mining_wanted * work_force + refining_excess, c.mining_capacity);
  const double ship_yards_excess =
      staff(c.ship_yards, c.ship_yards_wanted * work_force, c.ship_yards_capacity);
  staff(c.armaments, c.armaments_wanted * work_force + ship_yards_excess, c.armaments_capacity);
  staff(c.basic_industry, c.basic_industry_wanted * work_force, c.basic_industry_capacity);
  // The shares are taken from the workers actually placed, after the capacities have cut them.
  c.service_share = c.service / work_force;
  c.refining_share = c.refining / work_force;
  c.mining_share = c.mining / work_force;
  c.ship_yards_share = c.ship_yards / work_force;
  c.armaments_share = c.armaments / work_force;
  c.basic_industry_share = c.basic_industry / work_force;
}

void compute_living_standard(colony_record& c) {
  if (c.colonists < 1.0) {
    c.living_standard = 0.0;
    return;
  }
  // Mercenaries count against the standard.
  const double weighted = 0.8 * c.mining + 1.2 * c.ship_yards + 0.9 * c.refining + 1.3 * c.service +
                          1.1 * c.armaments - c.mercenaries + c.basic_industry + c.bureaucrats +
                          c.construction;
  const double standard =
      weighted / c.colonists + (c.habitability - c.draft_rate) * 0.005 - c.tax_rate / 300.0;
  c.living_standard = std::max(standard, 0.0);
}
