#pragma once

// The opening picture: star field, the game's initials in large letters and the version.
void show_title_screen();
