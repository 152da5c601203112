#pragma once

#include <cstdint>

#include "flight/combatant.h"

// What a hit does to a ship: shields first, then the barge, the hull and perhaps a weapon.

// The damage that passes the shields, split into what reaches the hull and what the towed
// barge takes; the shields facing the shot lose what they hold back.
struct passed_damage {
  std::int32_t hull = 0;
  std::int32_t barge = 0;
};
passed_damage through_shields(combatant ship, int direction, std::int32_t damage);

// Barge damage destroys crew quarters (15 each) and fighter bays (45 each), recomputes the
// ship's performance with what is left and reports it in the message window; what is left over
// passes on to the hull.
std::int32_t barge_takes(ship_record& ship, std::int32_t damage);

// A hit that reached the hull may knock out one tube or launcher.
void roll_weapon_damage(combatant ship, std::int32_t hull_damage);

// A hit on the player's ship travelling along direction; a ship brought to 0 hull points
// leaves the table and the attacker is remembered as its killer.
void damage_player_ship(int direction, std::int32_t damage, const char* attacker);
// A hit on a computer ship; true when it was destroyed, its table entry freed.
bool damage_computer_ship(int direction, std::int32_t damage, enemy_record& enemy);
// A surface gun's shot at the player's ship from a random direction.
void surface_gun_hit();
