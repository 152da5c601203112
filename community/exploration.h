#pragma once

// What the Captain and his team know of the galaxy.

// Adds the systems the current player explored to his team's exploration (flags are never
// cleared); nothing for a player on no team.
void share_exploration();

// The star systems the Captain and his team explored with their planets' habitability and
// metal, paged on the screen.
void exploration_details();
// The same report written to a text file; false (logged) when it cannot be created.
bool write_exploration_file(const char* path);
