#pragma once

#include "tests/e2e/multinode_steps.h"

// A caller in the Star Lounge reads his messages in the Message Center and answers what a
// message asks of him: as a team leader whether to offer a place to a Captain who asked to
// join, and whether to accept an offer another leader sent.
namespace e2e::multinode {

struct reading_outcome {
  int offers_sent = 0;
  int offers_accepted = 0;  // the caller joined the offering team
  int offers_refused = 0;   // accepted, but the team had no room or no leader any more
};

// From the Star Lounge back to the Star Lounge; false when the call ended on the way.
bool read_messages(call_steps& steps, reading_outcome& out);

}  // namespace e2e::multinode
