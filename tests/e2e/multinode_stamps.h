#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// Torn records: the run, as one more node, writes a stamp into two places of a player's
// record far apart (the first and the last flight macro, which no caller of the run uses) in
// one locked write. Every node that stores the record writes back the pair it read, so a
// record whose two stamps differ holds parts of two writes.
namespace e2e::multinode {

// False when the record could not be changed.
bool stamp_roster(const game_dir& dir, int slot, int stamp);

// Each player's record whose stamps differ.
std::vector<std::string> torn_roster_records(const game_dir& dir);

}  // namespace e2e::multinode
