#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/records.h"

// The rules of teams over a team table and the index's team numbers, without any screen or
// file: the menus load both, apply one of these and store what it changed.

struct team_tables {
  std::span<team_record> teams;
  std::span<index_entry> index;  // the used player slots
};

// The team of slot, or no_team for a slot out of range or on no valid team.
std::int16_t team_of(const team_tables& t, std::int16_t slot);
bool leads_team(const team_tables& t, std::int16_t slot);
bool team_in_use(const team_tables& t, int team);
// The used slot whose Captain has exactly this name, or -1.
std::int16_t captain_named(const team_tables& t, const char* name);
// The team in use with exactly this name, or -1.
int team_named(const team_tables& t, const char* name);
// The lowest team number not in use, or -1.
int lowest_free_team(const team_tables& t);
// Exact comparison with every team's name or flag (unused teams have empty ones).
bool team_name_taken(const team_tables& t, const char* name);
bool team_flag_taken(const team_tables& t, const char* flag);

enum class found_result { founded, on_a_team, no_room, name_taken, flag_taken };
// Makes slot the leader of a new team under the lowest free number, with its exploration
// cleared; number gets that team.
found_result found_team(const team_tables& t, std::int16_t slot, const char* name, const char* flag,
                        int& number);

enum class join_result { joined, no_such_team, team_full, already_member };
// Puts slot into the first empty member entry of team.
join_result join_team(const team_tables& t, std::int16_t slot, int team);

// Who has to be told that slot left: the leader (a member left), or every other member (the
// leader left and the team is disbanded). Their colonies lose team access.
struct departure {
  bool left = false;
  bool disbanded = false;
  std::int16_t leader = -1;
  std::vector<std::int16_t> members;  // the members of a disbanded team
};
departure leave_team(const team_tables& t, std::int16_t slot);

// Slot takes the offer of a place on the team offerer leads now: leaves his own team first (d
// tells whom that concerns) and joins. Nothing changes unless he joins.
join_result accept_offer(const team_tables& t, std::int16_t slot, std::int16_t offerer,
                         departure& d);

enum class cut_result { cut, not_on_team, self };
cut_result cut_member(const team_tables& t, std::int16_t leader, std::int16_t member);
