#pragma once

#include <functional>

#include "core/records.h"

// Stores the current slot's record and changes another slot's record while both records are
// held from other nodes' writers, so that a change between two players (a bank transfer) is
// made to both records or to neither, and no other node's store falls in between. change
// sees the current record after other nodes' changes to it were kept (as store_roster keeps
// them) and the other record as it is on disk; when it returns false nothing is written.
// Returns what change returned; a file error ends the door.
bool store_roster_with(
    int other_slot, const std::function<bool(roster_record& mine, roster_record& other)>& change);
