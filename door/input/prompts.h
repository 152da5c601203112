#pragma once

// The prompts every screen of the game uses. Colours are PC colour numbers 0-15.

// The prompt (or "Press any key to continue...") centred on row 23, then a key among allowed
// (any key but Ctrl-S and Ctrl-Q when allowed is empty).
int press_any_key(const char* prompt, const char* allowed);
// One line of a long listing, with the More/Stop/Continuous prompt every 22 lines; 1 when the
// player chose Stop. restart begins a new listing.
int paged_print(const char* text, int colour, bool restart);
// Shows a text file page by page and ends with press_any_key; a missing file is reported
// with missing_message. Returns the key that ended the display.
int show_text_file(const char* path, int colour, const char* missing_message);
// Asks on the given row whether to leave the game; Yes ends the door.
void confirm_exit(int row);
// Asks for the graphics mode: 0 none, 1 IBM, 2 IBM colour.
int choose_graphics();
