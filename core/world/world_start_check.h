#pragma once

// Ends the door through fatal_error, naming the file, when a world file that every mode needs
// is missing beside the others or is not the size its records make: a world damaged outside
// the game is refused before anything is read from it or written back. Only the sizes are
// looked at, so a start stays quick; the records are checked as they are read. Runs once the
// world files a first start builds are there.
void refuse_damaged_world();
