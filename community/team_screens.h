#pragma once

// The team list and the screens that pick a team from it.

// Shows the teams in use in three columns: the first team shown (row by row), or -1 after
// telling that there are none.
int list_teams();
// Shows the roster of the team the player picks, again and again until he aborts.
void display_team_rosters();
// The team the player wants to join, or -1.
int choose_team_to_join();
