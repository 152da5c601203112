#pragma once

// The game's main menu; every activity is entered from it. Does not return: the player leaves
// through the exit prompt, which ends the door.
[[noreturn]] void central_command();
