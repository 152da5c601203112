/*
 * Gives weapons and upkeep one view of a ship, whichever records hold it. The view refers into the
 * records passed in, so writes through it land there and it must not outlive them. The
 * initialisers have to follow the member order of combatant.
 */
#include "flight/combatant.h"

combatant player_combatant(space_object& own, ship_record& ship) {
  // A ship of 5 hulls towing a barge of 3 spreads its shields over 8. This sum and the shield
  // power are copies, so later changes in the record do not reach the view.
  const std::int32_t towed = ship.barge_engaged != 0 ? ship.barge_hulls : 0;
  return {own,
          ship.torpedo_tubes,
          ship.missile_launchers,
          ship.reload_clock,
          ship.missiles,
          ship.fore_shield_level,
          ship.aft_shield_level,
          ship.fore_shields,
          ship.aft_shields,
          ship.hull_points,
          ship.shield_power,
          ship.hulls + towed,
          &ship};
}

combatant computer_combatant(space_object& object, enemy_record& enemy) {
  return {object,
          enemy.tubes,
          enemy.launchers,
          enemy.reload_clock,
          enemy.missiles,
          enemy.fore_shield_level,
          enemy.aft_shield_level,
          enemy.fore_shields,
          enemy.aft_shields,
          enemy.hull_points,
          enemy.shield_power,
          enemy.hulls,
          nullptr};
}
