#include "colonies/economy.h"

#include <cstdint>

#include "colonies/economy_stages.h"
#include "colonies/revolt.h"
#include "colonies/work_force.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

constexpr double seconds_per_day = 86400.0;

// Simulates the days since the last update; a clock that went back leaves the colony as it is
// until time catches up.
void catch_up(bool maintenance) {
  colony_record& c = game().colony;
  const auto now = static_cast<std::int32_t>(door_clock().wall_time());
  if (c.last_update > now) return;
  double days = static_cast<double>(std::int64_t{now} - c.last_update) / seconds_per_day;
  c.last_update = now;
  const colony_store_batch stores;
  if (days <= 0.0) store_colony(c.number);
  while (days > 0.0) {
    double step = days;
    if (days > longest_step_days) {
      step = longest_step_days;
      days -= longest_step_days;
    } else {
      days = 0.0;
    }
    simulation_step(step, maintenance && days <= 0.0);
  }
}

}  // namespace

void stock_imperial_world(colony_record& c) {
  c.torpedoes = 500.0;
  c.missiles = 1000.0;
  c.fighters = 1000000.0;
  c.mercenaries = 90000000.0;
  c.probes = 1000.0;
  c.surface_guns = 1000000.0;
  c.colonists = 7000000000.0;
}

void update_colony(int n, bool maintenance) {
  // Held from the load to the last store, so two nodes never simulate the same time twice or
  // store over each other's update (a revolt's new owner among it).
  const colony_store_batch update;
  load_colony(n);
  switch (game().colony.owner) {
    case owner_imperial:
      stock_imperial_world(game().colony);
      store_colony(n);
      return;
    case owner_nobody:
      return;
    default:
      catch_up(maintenance);
  }
}

void simulation_step(double t, bool last) {
  if (last) sell_excess_stock();
  grow_population(t);
  assign_work_force(game().colony);
  mine_and_refine(t);
  earn_services(t);
  pay_loan_instalment(t);
  pay_welfare(t);
  pay_taxes(t);
  const industry_output output = pay_running_costs(t);
  build_munitions(output.armaments);
  build_ship_yard_output(output.ship_yards);
  build_housing(output.construction);
  grow_capacity(output.basic_industry);
  assign_work_force(game().colony);
  compute_living_standard(game().colony);
  if (last) check_for_revolt();
  store_colony(game().colony.number);
}
