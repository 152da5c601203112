/*
 * Changes a colony by reloading, checking and storing it under one lock, and evens out its work
 * force shares by repeated passes.
 */
#include "colonies/colony_edit.h"

#include <algorithm>

#include "core/data_files.h"
#include "core/game_state.h"

bool edit_own_colony(int number, const std::function<void(colony_record&)>& edit) {
  // Held until the function returns, so edit runs under the lock and should be short. After a
  // refusal game().colony holds the reloaded record.
  const colony_store_batch locked;
  load_colony(number);
  if (game().colony.owner != game().current_slot) return false;
  edit(game().colony);
  store_colony(number);
  return true;
}

double industry_share_gap(const colony_record& colony) {
  double sum = 0.0;
  for (const auto share : industry_share_fields) sum += colony.*share;
  return 1.0 - sum;
}

void balance_industry_shares(colony_record& colony) {
  const auto positive = [&colony](double colony_record::*share) { return colony.*share > 0.0; };
  for (;;) {
    const double d = industry_share_gap(colony);
    if (d > -0.00099 && d < 0.0002) return;
    const auto count =
        std::count_if(industry_share_fields.begin(), industry_share_fields.end(), positive);
    if (count == 0) {
      colony.construction_share = 1.0;
    } else if (count == 1) {
      colony.**std::find_if(industry_share_fields.begin(), industry_share_fields.end(), positive) =
          1.0;
    } else {
      // Shares 1.0, 1.0 and 0.01 have a gap of -1.01: the first pass leaves 0.663, 0.663 and 0,
      // the second 0.5 and 0.5.
      const double step = d / static_cast<double>(count);
      for (const auto share : industry_share_fields) {
        if (positive(share)) colony.*share = std::clamp(colony.*share + step, 0.0, 1.0);
      }
    }
  }
}
