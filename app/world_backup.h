#pragma once

// The nightly backup of the world: every world file, the message base and the configuration
// copied into a new directory under BACKUP/ as one consistent set, taken while every file's
// writer's lock is held so that no node changes any of them half way. The newest seven
// backups are kept. A backup that cannot be taken is logged and leaves nothing behind.
void back_up_world();

inline constexpr const char* backup_directory = "BACKUP";
inline constexpr int backups_kept = 7;
