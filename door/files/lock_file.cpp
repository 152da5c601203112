/*
 * Keeps the descriptor of a lock file open just while its byte lock is held.
 */
#include "door/files/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "door/files/file_lock.h"

lock_result held_lock_byte::take(const char* path, std::int64_t byte, int wait_ms) {
  // Runs before the new attempt, so a take that fails leaves no byte held.
  release();
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return lock_result::failed;
  const lock_result result = take_file_lock(fd, true, byte, 1, wait_ms);
  if (result == lock_result::taken) {
    fd_ = fd;
  } else {
    close(fd);
  }
  return result;
}

// Closing the descriptor lets go of its lock.
void held_lock_byte::release() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}
