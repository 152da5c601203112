#pragma once

// Finds the caller's slot by user name (registering a new pilot when there is none), refuses a
// full roster and a player already in the game on another node, marks the player in use and
// hands the time-control values to the door. True when the caller registered just now.
bool login(const char* user_name);
