#pragma once

#include "core/records.h"

// A node keeps its player's record in memory for the whole call while other nodes may change
// that record on disk: a revolt or a conquest takes a colony out of the list, a transfer pays
// credits into the bank account, a team mate's or the sysop's node marks systems explored or
// a message read. The node the player is on owns everything else (the ship, flight time,
// kills, deaths, macros, the time-control and display fields), and its store writes those as
// they are in memory. What other nodes did is applied as a change, judged by what is on disk
// now (on_disk) against the copy this node last read or wrote itself (base):
// - a colony number that was in base but is missing on disk has left the list elsewhere, so
//   it leaves mine too; one that is on disk but was not in base was given elsewhere, so it
//   joins mine in a free entry (the entries this node filled or cleared itself stay as they
//   are);
// - bank_credits moved on disk by some amount since base moves mine by the same amount;
// - a system explored on either side stays explored, and the later of the two last messages
//   read counts.
void keep_changes_of_other_nodes(const roster_record& base, const roster_record& on_disk,
                                 roster_record& mine);
