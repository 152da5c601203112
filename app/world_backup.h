#pragma once

#include <functional>

// The nightly backup of the world: every world file, the message base and the configuration
// copied into a new directory under BACKUP/ as one consistent set, taken while every file's
// writer's lock is held so that no node changes any of them half way. A copy counts once it
// is complete and passes the world check; only then is the oldest of more than seven removed.
// A backup that cannot be taken whole is logged, leaves nothing behind and gives false.
bool back_up_world();

// Runs look while every world data file that exists is held as a writer, as the backup holds
// them while it reads, so that what look reads shows no node's change half made (a team change
// writes the index and the team file, one after the other). The message base is not held: the
// world check holds its index itself. Where a file cannot be held within the lock deadline,
// look runs all the same; the backup after it then fails and says so.
void look_at_held_world(const std::function<void()>& look);

inline constexpr const char* backup_directory = "BACKUP";
inline constexpr int backups_kept = 7;
