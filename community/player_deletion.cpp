#include "community/player_deletion.h"

#include "colonies/colony_setup.h"
#include "community/team_actions.h"
#include "community/team_rules.h"
#include "community/team_table.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

// The leader's team messages go with the team; the notices of his leaving are sent last, after
// his own messages went, so that the members still find them.
void purge_messages_and_leave_team(std::int16_t slot) {
  load_index();
  load_teams();
  const team_tables t = current_team_tables();
  const std::int16_t team = team_of(t, slot);
  if (team != no_team && leads_team(t, slot)) purge_messages(team, kind_team);
  purge_messages(slot, kind_captain);
  if (team != no_team) leave_team_silently(slot);
}

void free_slot(std::int16_t slot) {
  update_index([slot] {
    index_entry& entry = game().index[static_cast<std::size_t>(slot)];
    entry.ship_name[0] = '\0';
    entry.user_name[0] = '\0';
    entry.captain_name[0] = '\0';
    return static_cast<int>(slot);
  });
}

void renew_colonies(std::int16_t slot) {
  roster_record record;
  load_roster_of(slot, record);
  for (const std::int16_t number : record.colonies) {
    if (number == -1) continue;
    colony_store_batch batch;
    load_colony(number);
    load_system(game().colony.system);
    new_colony(game().colony.planet, number);
    store_colony(number);
  }
}

}  // namespace

void delete_player(std::int16_t slot) {
  purge_messages_and_leave_team(slot);
  free_slot(slot);
  renew_colonies(slot);
}
