#pragma once

#include "combat/assault_report.h"
#include "core/records.h"

// The battles of a planetary assault, rolled unit by unit: the ship's fighters against the
// colony's surface guns and fighters, then its troops against the colony's mercenaries. Both
// report to the attacker's page and the owner's transcript and take the losses from the colony
// and the ship (the towed barge's units first).

// Troops that fly each fighter, and fall with it.
inline constexpr int crew_per_fighter = 2;

// Each of the shots fells one of the targets with the chance (a roll below it) while targets
// remain; returns the shots left when the targets ran out.
long volley(long shots, long& targets, int chance);

// The guns and fighters a colony can man with its mercenaries.
struct colony_defence {
  long guns = 0;
  long fighters = 0;
};
colony_defence defence_of(const colony_record& colony);

// Fighters and troops on the ship and, when it is engaged, on the barge.
long fighters_available(const ship_record& ship);
long troops_available(const ship_record& ship);

struct fighter_attack_result {
  bool air_superiority = false;
  // Every fighter fell to the guns, whose shots left over turn on the ship.
  bool shot_down = false;
  long shots_at_ship = 0;
};
fighter_attack_result fighter_attack(long fighters, colony_record& colony, ship_record& ship,
                                     battle_report& report);

// The guns left over fire at the ship, at most ten for each hull, each hitting with 40 %;
// every shot is followed by a world tick, and a ship brought to 0 hull points ends the firing.
void fire_at_ship(long shots, ship_record& ship, void (*hit)(), void (*tick)());

// The troops land; with troops standing and no defender left the colony changes hands (true).
bool troop_landing(long troops, colony_record& colony, ship_record& ship, battle_report& report);
