#pragma once

// Deletes every file of the game for a fresh start (the -I switch), announcing each one that
// exists: the error log, the roster, the galaxy, the teams, the opening bulletin, the score
// files, the angle tables, the star list and the whole message base.
void remove_game_files();
