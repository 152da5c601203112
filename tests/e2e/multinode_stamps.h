#pragma once

#include <string>
#include <vector>

#include "core/records.h"
#include "tests/e2e/harness.h"

// Torn records: the run, as one more node, writes a stamp into two places of a record far
// apart in one locked write: of a player's record the first and the last flight macro, which no
// caller of the run uses; of a colony kept out of the economy its metal rating and its last
// field, which nothing but the economy changes. Every node that stores the record writes back
// the pair it read, so a record whose two stamps differ holds parts of two writes.
namespace e2e::multinode {

// False when the record could not be changed.
bool stamp_roster(const game_dir& dir, int slot, int stamp);
bool stamp_colony(const game_dir& dir, int number, int stamp);
// The stamp a colony is seeded with, before the run's first.
void stamp_seeded_colony(colony_record& c);

// Each player's record whose stamps differ.
std::vector<std::string> torn_roster_records(const game_dir& dir);
// Each of the colonies whose stamps differ.
std::vector<std::string> torn_colony_records(const game_dir& dir, const std::vector<int>& numbers);

}  // namespace e2e::multinode
