#pragma once

#include <cstdint>

#include "door/files/lock_file.h"

// Open file description locks (they hold across processes and threads and go away when the
// descriptor is closed), with a bounded blocking wait for a holder to let go.

// Once the caller has hung up (SIGHUP, SIGTERM or SIGINT), a wait in progress or begun later
// lasts at most this long, so a leaving node still gets its last stores in without outliving
// the call for long.
inline constexpr int hangup_grace_ms = 2000;

// Locks length bytes from start (shared or exclusive). When another holder has it, blocks
// until the holder lets go or wait_ms pass; busy then.
lock_result take_file_lock(int fd, bool exclusive, std::int64_t start, std::int64_t length,
                           int wait_ms);
void release_file_lock(int fd, std::int64_t start, std::int64_t length);
