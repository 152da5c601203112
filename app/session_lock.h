#pragma once

// While a player is in the game, the node holds a lock on the player's slot in VLInUse.LCK.
// The kernel lets go of it when the process ends, however it ends, so a login can tell a node
// that still plays from an in-use flag that a vanished node left behind. Taking the lock is
// also the one step that decides which of two logins of the same player goes ahead.

enum class slot_claim {
  held,         // this node now holds the slot
  busy,         // a live node holds it
  unavailable,  // the lock file cannot be locked here; only the in-use flag guards
};

slot_claim claim_player_slot(int slot);
// Lets go of the slot this node holds, if any.
void release_player_slot();
