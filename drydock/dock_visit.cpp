/*
 * Describes a stay at a dock from the loaded colony and the current player, and carries one trade
 * through to disk. A visit keeps the colony's number, not its record, so trade_with_colony reaches
 * the record again through update_colony_record. The ship is stored after that call returns.
 */
#include "drydock/dock_visit.h"

#include <cstdio>

#include "core/data_files.h"
#include "core/game_state.h"

namespace {

const char* owner_name(const colony_record& colony) {
  const game_state& g = game();
  // Negative owners and numbers past the last slot have no captain, so the heading falls to the
  // independent form.
  if (colony.owner < 0 || colony.owner >= player_slots()) return nullptr;
  return g.index[static_cast<std::size_t>(colony.owner)].captain_name;
}

}  // namespace

dock_visit visit_of_current_colony() {
  game_state& g = game();
  const colony_record& c = g.colony;
  dock_visit visit;
  visit.colony = c.number;
  visit.terms = terms_of_dock(c, g.current_slot);
  if (c.owner == owner_imperial) {
    std::snprintf(visit.top_line, sizeof visit.top_line, "Imperial World %.26s", c.name);
  } else if (const char* name = owner_name(c); name != nullptr) {
    std::snprintf(visit.top_line, sizeof visit.top_line, "%.26s (Owner: Captain %.26s)", c.name,
                  name);
  } else {
    std::snprintf(visit.top_line, sizeof visit.top_line, "%.26s (Independent Colony)", c.name);
  }
  return visit;
}

void trade_with_colony(const dock_visit& visit, const std::function<bool(colony_record&)>& settle) {
  bool agreed = false;
  update_colony_record(visit.colony, [&](colony_record& colony) { agreed = settle(colony); });
  if (agreed) store_roster();
}
