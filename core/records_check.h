#pragma once

#include <cstdint>
#include <span>

#include "core/records_codec.h"

// Whether the bytes of a record read from a game file can be a record the game wrote: every
// text ends inside its field and holds no control character, every amount is a finite number,
// and every number that names a slot, a colony, a star, a planet or a team names one that can
// exist. A file that fails was damaged outside the game, and working on from it would spread
// the damage (or, for an amount of billions of years' worth of steps, never end).

// Where a record sits: its record number and the world it belongs to.
struct record_place {
  std::int64_t number = 0;
  int player_slots = 0;  // MAX_PLAYERS
};

// Why bytes (R::size of them) cannot be record R at place, or nullptr when they can. The angle
// tables are a whole file computed from one formula: angle_tables_fault checks them.
template <game_record R>
const char* record_fault(std::span<const std::uint8_t> bytes, const record_place& place);

// Why the angle tables are not the ones their formula gives, or nullptr.
const char* angle_tables_fault(const angle_tables& tables);
