/*
 * Holds one lock for the whole process and translates its results for the login.
 */
#include "app/session_lock.h"

#include "door/door.h"

namespace {

constexpr const char* lock_file_name = "VLInUse.LCK";

// Static, so the lock outlives the call that takes it.
held_lock_byte& held_slot() {
  static held_lock_byte lock;
  return lock;
}

}  // namespace

slot_claim claim_player_slot(int slot) {
  switch (held_slot().take(lock_file_name, slot, 0)) {
    case lock_result::taken:
      return slot_claim::held;
    case lock_result::busy:
      return slot_claim::busy;
    // Neither result tells whether another node is playing.
    case lock_result::unsupported:
    case lock_result::failed:
      break;
  }
  return slot_claim::unavailable;
}

void release_player_slot() { held_slot().release(); }
