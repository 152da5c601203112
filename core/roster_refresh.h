#pragma once

// Takes into the player's record in memory what other nodes changed in its stored copy since
// this node last read or wrote it (a colony lost or given elsewhere, a bank transfer), as a
// store would, without writing anything: for commands that must see the record as it is now.
void take_in_roster_changes();
