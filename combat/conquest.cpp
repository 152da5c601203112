/*
 * Moves a conquered colony from one owner to the next and writes the outcome to the battle report.
 * The old owner's list is corrected first, then the player's list is searched from its end. If
 * that finds no room, the taxes become ship credits and some colonists become mercenaries.
 */
#include "combat/conquest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "colonies/revolt.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"

namespace {

void leave_old_owner(const colony_record& colony) {
  // An owner outside the player slots has no roster record to correct.
  if (colony.owner < 0 || colony.owner >= player_slots()) return;
  update_roster(colony.owner, [number = colony.number](roster_record& owner) {
    std::replace(owner.colonies.begin(), owner.colonies.end(), number, no_colony);
  });
}

void abandon(colony_record& colony, ship_record& ship, battle_report& report) {
  report.page("You have the maximum number of");
  report.page("colonies.  This one will be");
  report.page("abandoned.");
  colony_breaks_away();
  // The fraction is dropped: taxes of 812.7 pay 812 credits.
  const double booty = std::floor(colony.taxes);
  ship.credits += booty;
  colony.taxes = 0.0;
  report.page("");
  char line[64];
  std::snprintf(line, sizeof line, "%0.0f credits of booty collected.", booty);
  report.page(line);
  // One colonist in twenty changes over: 1000 colonists become 950 and 50 mercenaries.
  const double recruits = colony.colonists * 0.05;
  colony.mercenaries = recruits;
  colony.colonists -= recruits;
}

}  // namespace

void change_hands(colony_record& colony, ship_record& ship, battle_report& report) {
  report.page("You have conquered the colony.");
  report.transcript("The enemy has conquered the colony.");
  // This must come before colony.owner is overwritten, because it reads the old owner there.
  leave_old_owner(colony);
  auto& list = game().roster.colonies;
  const auto free = std::find(list.rbegin(), list.rend(), no_colony);
  if (free == list.rend()) {
    abandon(colony, ship, report);
    return;
  }
  colony.owner = game().current_slot;
  colony.port_access = port_owner_only;
  colony.mercenaries = 0.0;
  *free = colony.number;
}
