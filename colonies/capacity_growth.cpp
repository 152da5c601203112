#include <array>

#include "colonies/economy.h"
#include "core/game_state.h"

namespace {

// An industry whose capacity the basic industry builds, and what one worker place costs.
struct capacity_kind {
  double colony_record::*wanted;
  double colony_record::*capacity;
  double price;
};

constexpr std::array<capacity_kind, 6> capacity_kinds = {{
    {&colony_record::basic_industry_wanted, &colony_record::basic_industry_capacity, 7.0},
    {&colony_record::armaments_wanted, &colony_record::armaments_capacity, 15.0},
    {&colony_record::ship_yards_wanted, &colony_record::ship_yards_capacity, 100.0},
    {&colony_record::refining_wanted, &colony_record::refining_capacity, 1.7},
    {&colony_record::mining_wanted, &colony_record::mining_capacity, 1.5},
    {&colony_record::service_wanted, &colony_record::service_capacity, 1.6},
}};

using amounts = std::array<double, capacity_kinds.size()>;

// What it would cost to give each industry the places its wanted share of the work force
// needs; a small positive need counts as 0.1 so that it is not starved.
amounts capacity_needs(const colony_record& c) {
  const double work_force = c.colonists - c.bureaucrats;
  amounts needs{};
  for (std::size_t i = 0; i < capacity_kinds.size(); ++i) {
    const capacity_kind& kind = capacity_kinds[i];
    const double need = (c.*kind.wanted * work_force - c.*kind.capacity) * kind.price;
    needs[i] = need <= 0.0 ? 0.0 : need < 0.1 ? 0.1 : need;
  }
  return needs;
}

amounts allocate(const amounts& needs, double output) {
  double total = 0.0;
  int needy = 0;
  for (const double need : needs) {
    total += need;
    if (need > 0.0) ++needy;
  }
  amounts shares{};
  if (needy == 0) return shares;
  for (std::size_t i = 0; i < needs.size(); ++i) {
    if (total < 1.0) {
      shares[i] = needs[i] > 0.0 ? output / needy : 0.0;
    } else if (total > output) {
      shares[i] = needs[i] * output / total;
    } else {
      shares[i] = needs[i] > 0.0 ? needs[i] + (output - total) / needy : 0.0;
    }
  }
  return shares;
}

}  // namespace

void grow_capacity(double b) {
  colony_record& c = game().colony;
  const amounts shares = allocate(capacity_needs(c), b);
  for (std::size_t i = 0; i < capacity_kinds.size(); ++i) {
    c.*capacity_kinds[i].capacity += shares[i] / capacity_kinds[i].price;
  }
}
