/*
 * Lists the process's open descriptors from /proc/self/fd and closes the inherited ones; where
 * that directory cannot be opened, it closes nothing.
 */
#include "door/line/inherited_fds.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

void close_inherited_descriptors(int keep) {
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return;
  const int listing_fd = ::dirfd(listing);
  std::vector<int> inherited;
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are not numbers, and the descriptor reading this directory.
    if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == keep || fd == listing_fd) {
      continue;
    }
    const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) inherited.push_back(static_cast<int>(fd));
  }
  ::closedir(listing);
  // Closed only after the walk, since closing changes the directory being read.
  for (const int fd : inherited) ::close(fd);
}
