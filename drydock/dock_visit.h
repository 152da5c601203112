#pragma once

#include <functional>

#include "core/records.h"
#include "drydock/design_rules.h"

// One stay at a dock: its colony, terms and the line that heads each of its screens.
struct dock_visit {
  int colony = 0;
  dock_terms terms;
  char top_line[96] = {};
};

// The visit at the colony in game().colony for the current player.
dock_visit visit_of_current_colony();

// One trade with the colony: under the colony file's lock the colony is read as it is now and
// settle changes it and the ship in game().roster; when settle agrees (true) the colony is
// written back before the lock goes, and then the player's record is stored. Nothing a
// screen read earlier is stored over what other nodes did meanwhile.
void trade_with_colony(const dock_visit& visit, const std::function<bool(colony_record&)>& settle);
