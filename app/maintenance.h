#pragma once

// The sysop's daily maintenance (-M): backs the world up (app/world_backup.h), brings every colony
// up to date with the daily events (the sale of excess stock, the revolt check) at most once in 20
// hours, then rewrites the score files.
void daily_maintenance();

// The shortest time between two colony passes, in seconds.
inline constexpr long maintenance_interval = 72000;
