#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"

// Colony Command: the menu where a player picks one of the colonies owned and reads its report,
// sets its stock levels, its work force split and its rates; returns to Central Command.
void colony_command();

// The entry of colonies that the player's n-th colony (from 1, unused entries skipped) is in,
// or -1 when there are fewer.
int used_colony_entry(const std::array<std::int16_t, colonies_per_player>& colonies, int n);
