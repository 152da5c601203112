#pragma once

// The sysop's world check (-C): checks the game directory or backup directory without
// changing it and prints what is wrong, file by file. The exit status: 0 when the world is
// sound, 1 when something is damaged or the directory cannot be entered.
int run_world_check(const char* directory);
