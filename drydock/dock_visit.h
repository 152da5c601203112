#pragma once

#include <functional>
#include <memory>

#include "core/records.h"
#include "drydock/design_rules.h"

// One stay at a dock: its colony, terms and the line that heads each of its screens.
struct dock_visit {
  int colony = 0;
  std::int16_t owner = 0;  // the colony's owner when the visit began: the terms are his
  dock_terms terms;
  char top_line[96] = {};
  // Set once the colony changed hands on another node, which ends the visit; every copy of the
  // visit a screen takes shares it.
  std::shared_ptr<bool> over = std::make_shared<bool>(false);
};

// The visit at the colony in game().colony for the current player.
dock_visit visit_of_current_colony();

// One trade with the colony: under the colony file's lock the colony is read as it is now and
// settle changes it and the ship in game().roster; when settle agrees (true) the colony is
// written back before the lock goes, and then the player's record is stored. Nothing a
// screen read earlier is stored over what other nodes did meanwhile. A colony that changed
// hands meanwhile is not traded with: the visit ends, and the Captain is told.
void trade_with_colony(const dock_visit& visit, const std::function<bool(colony_record&)>& settle);

// Whether the visit goes on: false once the colony is found in other hands, read afresh, for the
// dock's services that trade nothing with the colony (the bank, the repairs).
bool visit_goes_on(const dock_visit& visit);
