#pragma once

#include "core/records.h"

// A node keeps its player's record in memory for the whole call while other nodes may change
// that record on disk: a revolt or a conquest takes a colony out of the list, a transfer pays
// credits into the bank account. Those are the only fields other nodes own; every other field
// belongs to the node the player is on. Storing the record, a node carries them over from
// what is on disk now (on_disk) against the copy it last read or wrote itself (base):
// - a colony number that was in base but is missing on disk has left the list elsewhere, so
//   it leaves mine too (the entries this node filled or cleared itself stay as they are);
// - bank_credits moved on disk by some amount since base moves mine by the same amount.
void keep_changes_of_other_nodes(const roster_record& base, const roster_record& on_disk,
                                 roster_record& mine);
