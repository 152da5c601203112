#pragma once

#include <cstdint>

// What a Captain does to teams from the Team Management menus and the Message Center. Each
// change of the team files is one locked step (community/team_table.h); the messages and the
// colonies' port access follow it.

bool is_team_leader(std::int16_t slot);

void ask_to_join_team();
void send_team_offer_from_menu();
void cut_team_member();
// Leaves the player's team after asking (a leader disbands it).
void leave_current_team();
void start_own_team();
// Takes slot off his team without a word to him (a leader disbands it); the others are told.
void leave_team_silently(std::int16_t slot);

// Joins the team of the Captain whose offer the player accepted, leaving the player's own team
// first: nullptr when joined, else the reason it could not be.
const char* join_offering_team(std::int16_t offerer);
