#include <algorithm>
#include <cstddef>

#include "colonies/revolt.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/roster_refresh.h"
#include "core/vocabulary.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_clock.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/orbited_colony.h"
#include "flight/planet_commands.h"

namespace {

constexpr int founded_colony_limit = 6;
constexpr int no_free_entry = -1;

// The last free entry of the player's colony list; none while six or more are in use, since
// colonies beyond six can only be conquered.
int free_colony_entry() {
  const auto& list = game().roster.colonies;
  const auto used = std::count_if(list.begin(), list.end(),
                                  [](std::int16_t number) { return number != no_colony; });
  if (used >= founded_colony_limit) return no_free_entry;
  for (int entry = colonies_per_player - 1; entry >= 0; --entry) {
    if (list[static_cast<std::size_t>(entry)] == no_colony) return entry;
  }
  return no_free_entry;
}

void show_colony_limit() {
  clear_messages();
  set_message(0, "\a>> A maximum of 6 planets may <<");
  set_message(1, ">> be colonized with Imperial <<");
  set_message(2, ">> help.  Up to 6 more may be <<");
  set_message(3, ">> taken by force.            <<");
  show_messages(1);
}

// Under the colony file's lock, so that of two nodes founding here at once one finds the
// colony taken; the player's list takes it under the same lock, so no colony is ever owned by
// a player whose stored list lacks it.
bool claim_colony(std::int16_t number, int entry) {
  const colony_store_batch claim;
  load_colony(number);
  colony_record& c = game().colony;
  if (c.owner != owner_nobody) return false;
  c.owner = game().current_slot;
  c.last_update = flight_now();
  store_colony(number);
  game().roster.colonies[static_cast<std::size_t>(entry)] = number;
  store_own_ship();
  return true;
}

}  // namespace

void colonize_command() {
  if (orbited_planet() == nullptr) return;
  // Colonies lost on another node no longer count against the six.
  take_in_roster_changes();
  const int entry = free_colony_entry();
  if (entry == no_free_entry) {
    show_colony_limit();
    return;
  }
  const std::int16_t number = orbited_colony(flight_error::habitability_too_low);
  if (number == no_colony) return;
  if (!claim_colony(number, entry)) {
    show_error(flight_error::uninhabited_only);
    return;
  }
  show_report({" Colony established."});
}

void abandon_command() {
  const std::int16_t number = orbited_colony(flight_error::no_colony_here);
  if (number == no_colony) return;
  {
    const colony_store_batch abandon;
    load_colony(number);
    if (!own_colony_or(flight_error::not_your_colony)) return;
    colony_record& c = game().colony;
    // The colony keeps a garrison of 5 % of its people.
    const double garrison = c.colonists * 0.05;
    if (c.mercenaries < garrison) {
      c.colonists -= garrison - c.mercenaries;
      c.mercenaries = garrison;
    }
    colony_breaks_away();
  }
  auto& list = game().roster.colonies;
  std::replace(list.begin(), list.end(), number, no_colony);
  store_own_ship();
  flight().air_superiority = false;
  show_report({" Colony abandoned."});
}
