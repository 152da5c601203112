/*
 * Holds the state registered descriptors had before the door changed them, in a table of four
 * slots where fd -1 means free. remember_fd_state has to run before the first mode change, and
 * restoring frees the slot, so a second restore of the same descriptor finds nothing to do.
 */
#include "door/line/line_restore.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace {

struct saved_fd {
  int fd = -1;
  int flags = 0;
  bool has_mode = false;
  termios mode{};
};

std::array<saved_fd, 4> saved;
bool exit_hook_installed = false;

void put_back(const saved_fd& entry) {
  if (entry.has_mode) ::tcsetattr(entry.fd, TCSANOW, &entry.mode);
  ::fcntl(entry.fd, F_SETFL, entry.flags);
}

}  // namespace

void remember_fd_state(int fd) {
  saved_fd* free_slot = nullptr;
  for (saved_fd& entry : saved) {
    if (entry.fd == fd) return;
    if (entry.fd < 0 && free_slot == nullptr) free_slot = &entry;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (free_slot == nullptr || flags < 0) return;
  free_slot->flags = flags;
  free_slot->has_mode = ::tcgetattr(fd, &free_slot->mode) == 0;
  // Set last, because a number here marks the slot as used, with flags and mode already filled in.
  free_slot->fd = fd;
  if (!exit_hook_installed) exit_hook_installed = std::atexit(restore_all_fd_states) == 0;
}

void restore_fd_state(int fd) {
  for (saved_fd& entry : saved) {
    if (entry.fd != fd) continue;
    put_back(entry);
    entry.fd = -1;
  }
}

void restore_all_fd_states() {
  for (saved_fd& entry : saved) {
    if (entry.fd >= 0) put_back(entry);
    entry.fd = -1;
  }
}

void set_fd_nonblocking(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}
