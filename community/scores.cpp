#include "community/scores.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "colonies/economy.h"
#include "community/score_files.h"
#include "core/colony_list.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// What one colony adds to its owner's votes; a colony deep in debt adds nothing.
double colony_votes() {
  const colony_record& c = game().colony;
  const double value =
      (c.mercenaries * 0.05 + c.colonists * 0.1) * c.living_standard - c.loan_left * 1.5;
  return value > 0.0 ? value : 0.0;
}

std::unique_ptr<score_entry[]> allocate_table(std::size_t size, const char* failure) {
  std::unique_ptr<score_entry[]> table(new (std::nothrow) score_entry[size]);
  if (table == nullptr) fatal_error(failure);
  return table;
}

std::int16_t held_colonies(const roster_record& r, int slot) {
  std::int16_t held = 0;
  for (const std::int16_t number : r.colonies) {
    if (colony_entry_held(slot, number)) ++held;
  }
  return held;
}

// Each record is read into a scratch copy, so the current player's stays as it is.
void score_captains(std::span<score_entry> captains) {
  const game_state& g = game();
  roster_record scratch;
  for (std::size_t slot = 0; slot < captains.size(); ++slot) {
    score_entry& entry = captains[slot];
    if (g.index[slot].user_name[0] == '\0') {
      entry.slot = -1;
      continue;
    }
    const auto number = static_cast<std::int16_t>(slot);
    load_roster_of(number, scratch);
    entry = {number, captain_votes(scratch, number), scratch.kills, scratch.deaths,
             held_colonies(scratch, number)};
  }
}

// Before the captains are ranked, entry k is slot k.
void score_teams(std::span<score_entry> teams, std::span<const score_entry> captains) {
  for (std::size_t number = 0; number < teams.size(); ++number) {
    const team_record& team = game().teams[number];
    score_entry& entry = teams[number];
    if (team.name[0] == '\0') {
      entry.slot = -1;
      continue;
    }
    entry.slot = static_cast<std::int16_t>(number);
    for (const std::int16_t member : team.members) {
      if (member >= 0 && static_cast<std::size_t>(member) < captains.size()) {
        const score_entry& captain = captains[static_cast<std::size_t>(member)];
        entry.votes += captain.votes;
        entry.kills = static_cast<std::int16_t>(entry.kills + captain.kills);
        entry.colonies = static_cast<std::int16_t>(entry.colonies + captain.colonies);
      }
    }
  }
}

void rank(std::span<score_entry> table) {
  std::stable_sort(table.begin(), table.end(),
                   [](const score_entry& a, const score_entry& b) { return a.votes > b.votes; });
}

}  // namespace

double captain_votes(const roster_record& r, int slot) {
  const ship_record& ship = r.ship;
  double votes = std::sqrt(ship.credits + r.bank_credits) +
                 ((ship.hulls - r.deaths * 2.0) * 1000.0 + r.kills * 2500.0 + r.flight_time);
  for (const std::int16_t number : r.colonies) {
    if (!colony_entry_held(slot, number)) continue;
    update_colony(number, false);
    votes += colony_votes();
  }
  // Below 0, or not a number (a negative balance), counts as 0.
  return votes > 0.0 ? votes : 0.0;
}

void compute_scores(colony_scoring colonies) {
  const auto slots = static_cast<std::size_t>(player_slots());
  const auto captains = allocate_table(
      slots, "Error: Could not allocate enough memory for individual score calculation.");
  const auto teams = allocate_table(
      team_count, "Error: Could not allocate enough memory for team score calculation.");
  const std::span<score_entry> captain_table(captains.get(), slots);
  const std::span<score_entry> team_table(teams.get(), team_count);
  load_index();
  load_teams();
  {
    // One read of the roster instead of one open per record; a colony pass ends before the
    // score files are written, so no other node waits on the colonies for those files' locks.
    const roster_read_pass every_captain;
    std::optional<colony_file_pass> every_colony;
    // A world without colonies may have no colony file at all.
    if (colonies == colony_scoring::one_pass && game().colony_count > 0) every_colony.emplace();
    score_captains(captain_table);
  }
  score_teams(team_table, captain_table);
  rank(captain_table);
  rank(team_table);
  write_score_files(captain_table, team_table);
}
