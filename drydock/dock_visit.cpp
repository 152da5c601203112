/*
 * Takes down a colony's number, owner and terms as a visit, then holds later dealings to that
 * owner. Trades compare the noted owner with the record handed over by update_colony_record, while
 * services without a trade reload the colony through visit_goes_on. A mismatch in either place
 * leads to end_visit, which sets the flag shared by all copies of the visit and tells the Captain.
 */
#include "drydock/dock_visit.h"

#include <cstdio>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

const char* owner_name(const colony_record& colony) {
  const game_state& g = game();
  // An owner outside the player slots has no roster entry to index; null makes the top line say
  // Independent Colony.
  if (colony.owner < 0 || colony.owner >= player_slots()) return nullptr;
  return g.index[static_cast<std::size_t>(colony.owner)].captain_name;
}

// The visit ends: another node's Captain (or a revolt) took the colony, and its terms with it.
void end_visit(const dock_visit& visit) {
  *visit.over = true;
  clear_screen();
  char text[96];
  std::snprintf(text, sizeof text, "%s\a%.26s has changed hands: its Dry Dock is closed to you.",
                colour_code(15), game().colony.name);
  print_centered(text, 10);
  door_printf("%s", colour_code(3));
  press_any_key("", "");
}

}  // namespace

dock_visit visit_of_current_colony() {
  game_state& g = game();
  const colony_record& c = g.colony;
  dock_visit visit;
  visit.colony = c.number;
  visit.owner = c.owner;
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
  bool same_owner = true;
  update_colony_record(visit.colony, [&](colony_record& colony) {
    same_owner = colony.owner == visit.owner;
    // The short circuit keeps settle from touching the ship or the colony once the owner differs.
    agreed = same_owner && settle(colony);
  });
  if (agreed) store_roster();
  // end_visit waits for a key, so it runs only after update_colony_record has returned.
  if (!same_owner) end_visit(visit);
}

bool visit_goes_on(const dock_visit& visit) {
  // A visit already over is not announced a second time.
  if (*visit.over) return false;
  load_colony(visit.colony);
  if (game().colony.owner == visit.owner) return true;
  end_visit(visit);
  return false;
}
