#pragma once

// The player's session after the door has started: login, the intro for a new pilot, time
// control, the title screen and Central Command. Ends through the door's exit.
[[noreturn]] void run_player_session(const char* user_name);
