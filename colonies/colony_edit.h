#pragma once

#include <array>
#include <functional>

#include "core/records.h"

// How Colony Command changes a colony that maintenance and attackers on other nodes change too:
// under the colony file's lock it reloads colony number into game().colony, checks that the
// current player still owns it, lets edit set the fields the player changed and stores it.
// False, with nothing stored, when the colony is no longer the player's.
bool edit_own_colony(int number, const std::function<void(colony_record&)>& edit);

// The seven shares of the work force the owner sets, in the order Colony Command lists them.
inline constexpr std::array<double colony_record::*, 7> industry_share_fields = {
    &colony_record::mining_wanted,         &colony_record::refining_wanted,
    &colony_record::basic_industry_wanted, &colony_record::armaments_wanted,
    &colony_record::ship_yards_wanted,     &colony_record::service_wanted,
    &colony_record::construction_share};

// The amount the seven shares miss a sum of 1 by (negative when they exceed it).
double industry_share_gap(const colony_record& colony);

// Brings the seven industry shares back to a sum of 1: the difference is spread over the shares
// above 0 (all to construction when none is, all to the one when one is) until it is within
// the tolerance.
void balance_industry_shares(colony_record& colony);
