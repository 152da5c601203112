#pragma once

#include "combat/assault_report.h"
#include "core/records.h"

// The current player takes the colony: it leaves its old owner's list of colonies (on disk, for
// a node that holds that record in memory keeps the change) and joins the last free entry of
// the player's list, or, with no entry free, breaks away at once and pays its taxes to the ship
// as booty. Works on game().colony and game().roster; the caller stores both.
void change_hands(colony_record& colony, ship_record& ship, battle_report& report);
