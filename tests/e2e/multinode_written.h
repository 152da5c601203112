#pragma once

#include <string>
#include <vector>

#include "tests/e2e/multinode_check.h"

// The notes callers wrote, against every message the run saw in the base.
namespace e2e::multinode {

// A note saved for sure is in the base once, one that may have been saved (its call ended at
// the save) at most once; each from its writer to its addressee, and each writer's notes
// numbered in the order they were written.
std::vector<std::string> check_written_messages(const game_dir& dir,
                                                const std::vector<player_expectation>& players,
                                                const message_ledger& ledger);

}  // namespace e2e::multinode
