#include "core/roster_merge.h"

#include <algorithm>

namespace {

bool lists(const roster_record& r, std::int16_t colony) {
  return std::find(r.colonies.begin(), r.colonies.end(), colony) != r.colonies.end();
}

}  // namespace

void keep_changes_of_other_nodes(const roster_record& base, const roster_record& on_disk,
                                 roster_record& mine) {
  for (const std::int16_t colony : base.colonies) {
    if (colony == no_colony || lists(on_disk, colony)) continue;
    std::replace(mine.colonies.begin(), mine.colonies.end(), colony, no_colony);
  }
  mine.bank_credits += on_disk.bank_credits - base.bank_credits;
}
