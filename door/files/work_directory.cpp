/*
 * Makes a directory under a random name and keeps a shared flock on its descriptor; the cleaner
 * deletes a directory only after getting the exclusive lock at once. Between mkdir and flock a new
 * directory is unprotected, so make checks after locking that the path still leads to what it
 * opened.
 */
#include "door/files/work_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "door/files/unique_name.h"

namespace {

int open_directory(const char* path) {
  return open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Device and inode together identify a directory; lstat keeps a symbolic link from passing as its
// target.
bool same_directory(int fd, const char* path) {
  struct stat open_info {};
  struct stat path_info {};
  return fstat(fd, &open_info) == 0 && lstat(path, &path_info) == 0 &&
         open_info.st_dev == path_info.st_dev && open_info.st_ino == path_info.st_ino;
}

}  // namespace

// A directory opens only for reading, so the lock is flock's, which takes any descriptor.
// Another process's cleaner may remove the new directory before the lock is taken; then
// another name is tried.
bool held_work_directory::make(const char* prefix) {
  release();
  char suffix[20];
  for (int tries = 0; tries < 100; ++tries) {
    random_suffix(suffix, sizeof suffix);
    const int length = std::snprintf(path_, sizeof path_, "%s%s", prefix, suffix);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path_) break;
    if (mkdir(path_, 0777) != 0) {
      if (errno == EEXIST) continue;
      break;
    }
    const int fd = open_directory(path_);
    if (fd < 0) break;
    // Only EWOULDBLOCK means a cleaner has it. Where flock is not supported the directory is kept
    // unlocked, and the cleaner's own flock fails there too.
    const bool contested = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!contested && same_directory(fd, path_)) {
      fd_ = fd;
      return true;
    }
    close(fd);
  }
  path_[0] = '\0';
  return false;
}

void held_work_directory::release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool remove_abandoned_work_directory(const char* path) {
  const int fd = open_directory(path);
  if (fd < 0) return false;
  bool removed = false;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    std::error_code error;
    removed = std::filesystem::remove_all(path, error) > 0 && !error;
  }
  close(fd);
  return removed;
}
