#pragma once

// Ends the door through fatal_error, naming the file, when a world file that every mode needs
// is missing beside the others or is not the size its records make: a world damaged outside
// the game is refused before anything is read from it or written back. Only the sizes are
// looked at, so a start stays quick; the records are checked as they are read. Runs once the
// world files a first start builds are there.
void refuse_damaged_world();

// Only the part of that check that a changed MAX_PLAYERS fails, for the mode that checks the
// rest itself (the maintenance): the setting is to be put back, not a file to be restored.
void refuse_changed_player_count();
