/*
 * Changes the team table and the index in memory, keeping two records of one fact in step: the
 * member entries of a team and the team number of each player's slot. Entry 0 of a team is its
 * leader, and an empty name marks the team number as free. The refusals are decided before
 * anything is written, so a caller that gets one has nothing to store. Accepting an offer is built
 * from the leaving and joining rules.
 */
#include "community/team_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

team_record& team_at(const team_tables& t, int team) {
  return t.teams[static_cast<std::size_t>(team)];
}

bool slot_in_range(const team_tables& t, std::int16_t slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < t.index.size();
}

// A slot outside the index is passed over, so a stray member entry cannot write beyond it.
void set_team(const team_tables& t, std::int16_t slot, std::int16_t team) {
  if (slot_in_range(t, slot)) t.index[static_cast<std::size_t>(slot)].team = team;
}

// Empties every entry that holds slot, from first on.
void drop_member(team_record& team, std::int16_t slot, std::size_t first) {
  std::replace(team.members.begin() + static_cast<long>(first), team.members.end(), slot,
               empty_member);
}

bool holds(const team_record& team, std::int16_t slot) {
  return std::find(team.members.begin(), team.members.end(), slot) != team.members.end();
}

// Empties the record but leaves the leader's own index entry to leave_team. He is not put in
// d.members through entry 0, as the loop starts at 1.
void disband(const team_tables& t, team_record& team, departure& d) {
  for (std::size_t i = 1; i < team.members.size(); ++i) {
    const std::int16_t member = team.members[i];
    if (member == empty_member) continue;
    // A slot held by two entries is listed once, so that he gets one message.
    if (std::find(d.members.begin(), d.members.end(), member) == d.members.end()) {
      d.members.push_back(member);
    }
    set_team(t, member, no_team);
    team.members[i] = empty_member;
  }
  team.name[0] = '\0';
  team.flag[0] = '\0';
  team.members[0] = empty_member;
  d.disbanded = true;
}

}  // namespace

bool team_in_use(const team_tables& t, int team) {
  return team >= 0 && static_cast<std::size_t>(team) < t.teams.size() &&
         team_at(t, team).name[0] != '\0';
}

// A stored number beyond the team table counts as no team, which lets the other rules use the
// result as an index after one comparison.
std::int16_t team_of(const team_tables& t, std::int16_t slot) {
  if (!slot_in_range(t, slot)) return no_team;
  const std::int16_t team = t.index[static_cast<std::size_t>(slot)].team;
  return team >= 0 && static_cast<std::size_t>(team) < t.teams.size() ? team : no_team;
}

bool leads_team(const team_tables& t, std::int16_t slot) {
  const std::int16_t team = team_of(t, slot);
  return team != no_team && team_at(t, team).members[0] == slot;
}

std::int16_t captain_named(const team_tables& t, const char* name) {
  for (std::size_t slot = 0; slot < t.index.size(); ++slot) {
    const index_entry& entry = t.index[slot];
    // An unused slot may not answer to a name, so the user name is tested as well.
    if (entry.user_name[0] != '\0' && std::strcmp(entry.captain_name, name) == 0) {
      return static_cast<std::int16_t>(slot);
    }
  }
  return -1;
}

int team_named(const team_tables& t, const char* name) {
  for (std::size_t team = 0; team < t.teams.size(); ++team) {
    if (t.teams[team].name[0] != '\0' && std::strcmp(t.teams[team].name, name) == 0) {
      return static_cast<int>(team);
    }
  }
  return -1;
}

int lowest_free_team(const team_tables& t) {
  for (std::size_t team = 0; team < t.teams.size(); ++team) {
    if (t.teams[team].name[0] == '\0') return static_cast<int>(team);
  }
  return -1;
}

// Free teams have an empty name, so only a non-empty text gives a useful answer; ask_unused sees
// to that.
bool team_name_taken(const team_tables& t, const char* name) {
  return std::any_of(t.teams.begin(), t.teams.end(),
                     [&](const team_record& team) { return std::strcmp(team.name, name) == 0; });
}

bool team_flag_taken(const team_tables& t, const char* flag) {
  return std::any_of(t.teams.begin(), t.teams.end(),
                     [&](const team_record& team) { return std::strcmp(team.flag, flag) == 0; });
}

// The checks run from membership to room, name and flag, and the first that fails is reported.
// number is written before the name is checked, so it means something only with founded.
found_result found_team(const team_tables& t, std::int16_t slot, const char* name, const char* flag,
                        int& number) {
  if (team_of(t, slot) != no_team) return found_result::on_a_team;
  number = lowest_free_team(t);
  if (number < 0) return found_result::no_room;
  if (team_name_taken(t, name)) return found_result::name_taken;
  if (team_flag_taken(t, flag)) return found_result::flag_taken;
  team_record& team = team_at(t, number);
  team = team_record{};
  std::snprintf(team.name, sizeof team.name, "%s", name);
  std::snprintf(team.flag, sizeof team.flag, "%s", flag);
  // Slot 0 is a valid player, so unused entries must hold empty_member and not be left at zero.
  team.members.fill(empty_member);
  team.members[0] = slot;
  set_team(t, slot, static_cast<std::int16_t>(number));
  return found_result::founded;
}

join_result join_team(const team_tables& t, std::int16_t slot, int team) {
  if (!team_in_use(t, team)) return join_result::no_such_team;
  team_record& record = team_at(t, team);
  // Both records must agree: a slot whose index names the team but who has no entry in it is still
  // given one.
  if (team_of(t, slot) == team && holds(record, slot)) return join_result::already_member;
  // The search starts at 1 because entry 0 belongs to the leader. An old team is not left here;
  // accept_offer does that before joining.
  const auto free_entry = std::find(record.members.begin() + 1, record.members.end(), empty_member);
  if (free_entry == record.members.end()) return join_result::team_full;
  *free_entry = slot;
  set_team(t, slot, static_cast<std::int16_t>(team));
  return join_result::joined;
}

departure leave_team(const team_tables& t, std::int16_t slot) {
  departure d;
  const std::int16_t team = team_of(t, slot);
  if (team == no_team) return d;
  team_record& record = team_at(t, team);
  if (record.members[0] == slot) {
    disband(t, record, d);
  } else {
    d.leader = record.members[0];
  }
  // Clears a member's entry; after a disbanding there is nothing left to find.
  drop_member(record, slot, 0);
  set_team(t, slot, no_team);
  d.left = true;
  return d;
}

join_result accept_offer(const team_tables& t, std::int16_t slot, std::int16_t offerer,
                         departure& d) {
  if (!leads_team(t, offerer)) return join_result::no_such_team;
  const std::int16_t team = team_of(t, offerer);
  if (team_of(t, slot) == team) return join_result::already_member;
  team_record& record = team_at(t, team);
  // Room is checked before the old team is left. The other way round, a full team would leave the
  // player on none, and a leader would have disbanded his team for nothing.
  if (std::find(record.members.begin() + 1, record.members.end(), empty_member) ==
      record.members.end()) {
    return join_result::team_full;
  }
  d = leave_team(t, slot);
  return join_team(t, slot, team);
}

cut_result cut_member(const team_tables& t, std::int16_t leader, std::int16_t member) {
  const std::int16_t team = team_of(t, leader);
  if (team == no_team || team_of(t, member) != team) return cut_result::not_on_team;
  if (member == leader) return cut_result::self;
  // From entry 1 on, so the leader's entry stays whatever the member entries hold.
  drop_member(team_at(t, team), member, 1);
  set_team(t, member, no_team);
  return cut_result::cut;
}
