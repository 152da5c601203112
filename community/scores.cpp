#include "community/scores.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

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

// What a Captain's ship, bank and record give, before the colonies.
double ship_votes(const roster_record& r) {
  const ship_record& ship = r.ship;
  return std::sqrt(ship.credits + r.bank_credits) +
         ((ship.hulls - r.deaths * 2.0) * 1000.0 + r.kills * 2500.0 + r.flight_time);
}

// Below 0, or not a number (a negative balance), counts as 0.
double counted(double votes) { return votes > 0.0 ? votes : 0.0; }

// Brings colony number up to date when the Captain in slot holds it: what it adds, else nothing.
std::optional<double> held_colony_votes(int slot, std::int16_t number) {
  if (!colony_entry_held(slot, number)) return std::nullopt;
  update_colony(number, false);
  return colony_votes();
}

// What the colonies of every Captain give, and how many each holds.
struct colony_tally {
  double votes = 0.0;
  std::int16_t held = 0;
};

struct listed_colony {
  std::int16_t number;
  std::int16_t slot;
  bool operator<(const listed_colony& other) const { return number < other.number; }
};

// Every entry of the used slots' colony lists, in colony record order. Each record is read
// into a scratch copy, so the current player's stays as it is.
std::vector<listed_colony> listed_colonies(std::span<const score_entry> captains) {
  std::vector<listed_colony> listed;
  roster_record scratch;
  for (const score_entry& captain : captains) {
    if (captain.slot < 0) continue;
    load_roster_of(captain.slot, scratch);
    for (const std::int16_t number : scratch.colonies) {
      if (number >= 0 && number < game().colony_count) listed.push_back({number, captain.slot});
    }
  }
  std::stable_sort(listed.begin(), listed.end());
  return listed;
}

// Brings every colony the Captains hold up to date, in record order, so that a pass goes
// through the colony file once, and adds up what each Captain's colonies give.
std::vector<colony_tally> tally_colonies(std::span<const score_entry> captains,
                                         colony_scoring colonies) {
  std::vector<colony_tally> tally(captains.size());
  const std::vector<listed_colony> listed = listed_colonies(captains);
  if (listed.empty()) return tally;
  std::optional<colony_range_pass> in_ranges;
  std::optional<colony_file_pass> whole_file;
  if (colonies == colony_scoring::one_pass) {
    whole_file.emplace();
  } else {
    in_ranges.emplace();
  }
  for (const listed_colony& entry : listed) {
    if (const auto votes = held_colony_votes(entry.slot, entry.number)) {
      colony_tally& of = tally[static_cast<std::size_t>(entry.slot)];
      of.votes += *votes;
      ++of.held;
    }
  }
  return tally;
}

void score_captains(std::span<score_entry> captains, colony_scoring colonies) {
  const game_state& g = game();
  for (std::size_t slot = 0; slot < captains.size(); ++slot) {
    captains[slot].slot = g.index[slot].user_name[0] == '\0' ? -1 : static_cast<std::int16_t>(slot);
  }
  const std::vector<colony_tally> tally = tally_colonies(captains, colonies);
  roster_record scratch;
  for (std::size_t slot = 0; slot < captains.size(); ++slot) {
    score_entry& entry = captains[slot];
    if (entry.slot < 0) continue;
    load_roster_of(entry.slot, scratch);
    entry = {entry.slot, counted(ship_votes(scratch) + tally[slot].votes), scratch.kills,
             scratch.deaths, tally[slot].held};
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
  double votes = ship_votes(r);
  for (const std::int16_t number : r.colonies)
    votes += held_colony_votes(slot, number).value_or(0.0);
  return counted(votes);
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
    // One read of the roster instead of one open per record. The colony pass ends before the
    // score files are written, so no other node waits on the colonies for those files' locks.
    const roster_read_pass every_captain;
    score_captains(captain_table, colonies);
  }
  score_teams(team_table, captain_table);
  rank(captain_table);
  rank(team_table);
  write_score_files(captain_table, team_table);
}
