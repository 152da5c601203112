#pragma once

#include <string>

#include "tests/e2e/multinode_ledger.h"
#include "tests/e2e/multinode_steps.h"
#include "tests/e2e/multinode_world.h"

// A caller with a ship takes off, goes into the Dry Dock of the planet below, and there draws
// credits from the bank, buys and sells in the Ship Yards, transfers credits to another Captain
// (one in the game on another node when there is one) and puts what the ship carries back into
// the bank before he leaves. Every credit moved is booked in the ledger from what the screen
// showed.
namespace e2e::multinode {

// From Central Command back to where Central Command comes again; false when the call ended.
bool visit_dock(call_steps& steps, credit_ledger& ledger, const pilot& me);

// The colony of the fourth Imperial world becomes the first veteran's, with ship yards and
// stock and its port open to all: ships built there are in orbit of another Captain's docks.
// False with a reason when the files do not allow it.
bool seed_docks(const game_dir& dir, std::string& why);

}  // namespace e2e::multinode
