#include "app/session_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include "door/door.h"

namespace {

constexpr const char* lock_file_name = "VLInUse.LCK";

int held_fd = -1;
int held_slot = -1;

}  // namespace

slot_claim claim_player_slot(int slot) {
  release_player_slot();
  const int fd = open(lock_file_name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return slot_claim::unavailable;
  switch (take_file_lock(fd, true, slot, 1, 0)) {
    case lock_result::taken:
      held_fd = fd;
      held_slot = slot;
      return slot_claim::held;
    case lock_result::busy:
      close(fd);
      return slot_claim::busy;
    case lock_result::unsupported:
    case lock_result::failed:
      break;
  }
  close(fd);
  return slot_claim::unavailable;
}

void release_player_slot() {
  if (held_fd < 0) return;
  release_file_lock(held_fd, held_slot, 1);
  close(held_fd);
  held_fd = -1;
  held_slot = -1;
}
