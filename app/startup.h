#pragma once

// The program's main sequence: door set-up, the sysop modes or the player session. Ends
// through door_exit.
[[noreturn]] void run_game(int argc, char** argv);
