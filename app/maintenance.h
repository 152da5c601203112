#pragma once

// The sysop's -M: one run at a time (a second one says so and leaves); the world check first, and
// a damaged world ends the run through fatal_error with every damaged file logged, untouched and
// not backed up; then the backup (app/world_backup.h), whose failure ends the run the same way;
// then daily_maintenance.
void run_maintenance_mode();

// Brings every colony up to date with the daily events (the sale of excess stock, the revolt
// check) at most once in 20 hours, then rewrites the score files.
void daily_maintenance();

// The shortest time between two colony passes, in seconds.
inline constexpr long maintenance_interval = 72000;
