#pragma once

// The nightly backup of the world: every world file, the message base and the configuration
// copied into a new directory under BACKUP/ as one consistent set, taken while every file's
// writer's lock is held so that no node changes any of them half way. A copy counts once it
// is complete and passes the world check; only then is the oldest of more than seven removed.
// A backup that cannot be taken whole is logged, leaves nothing behind and gives false.
bool back_up_world();

inline constexpr const char* backup_directory = "BACKUP";
inline constexpr int backups_kept = 7;
