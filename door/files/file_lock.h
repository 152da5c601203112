#pragma once

#include <cstdint>

#include "door/files/lock_file.h"

// Open file description locks (they hold across processes and threads and go away when the
// descriptor is closed), with a bounded blocking wait for a holder to let go.

// Locks length bytes from start (shared or exclusive), waiting at most wait_ms.
lock_result take_file_lock(int fd, bool exclusive, std::int64_t start, std::int64_t length,
                           int wait_ms);
void release_file_lock(int fd, std::int64_t start, std::int64_t length);
