#pragma once

#include <cstdint>
#include <span>

#include "core/records.h"
#include "flight/enemy_record.h"

// The parts of a ship that weapons and upkeep work on, wherever the ship keeps them: the
// player's in its table entry and ship_record, a computer ship's in its entry and enemy_record.
struct combatant {
  space_object& object;
  std::span<std::int16_t, 4> tubes;
  std::span<std::int16_t, 3> launchers;
  std::int32_t& reload_clock;
  std::int16_t& missiles;
  std::int32_t& fore_level;
  std::int32_t& aft_level;
  std::uint8_t& fore_raised;
  std::uint8_t& aft_raised;
  std::int32_t& hull_points;
  std::int32_t shield_power;
  // The hulls the shield power spreads over: the barge's count too while it is towed.
  std::int32_t shield_hulls;
  // The player's ship, for its barge; none for a computer ship.
  ship_record* barge;
};

combatant player_combatant(space_object& own, ship_record& ship);
combatant computer_combatant(space_object& object, enemy_record& enemy);
