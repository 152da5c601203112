#pragma once

#include <vector>

// Deletes every file of the game for a fresh start (the -I switch), announcing each one that
// exists: the error log, the roster, the galaxy, the teams, the opening bulletin, the score
// files, the angle tables, the star list and the whole message base.
void remove_game_files();

// The files that hold the world itself (players, galaxy, teams, the opening bulletin, the angle
// tables and the star list), by the names the game gives them; the message base lies beside.
std::vector<const char*> world_data_files();
