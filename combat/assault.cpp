/*
 * An attack on a colony comes in two forms, a fighter strike and a troop landing. Fighters first
 * pass the surface guns, then meet the crewed enemy fighters, and the survivors attack the guns;
 * troops fight the colony's mercenaries directly. The colony's losses are subtracted as each fight
 * ends, while the ship's are settled once at the end from the difference between those sent and
 * those left. Each stage writes two accounts, the page addressing the attacker and the transcript
 * addressing the defender, so "you" and the counts swap places between them.
 */
#include "combat/assault.h"

#include <algorithm>
#include <cmath>

#include "colonies/melee.h"
#include "combat/conquest.h"
#include "door/door.h"

namespace {

// The chances are read in two ways. In volley and fire_at_ship a roll below the number hits, so 61
// means 60 percent and 41 means 40. In melee a roll that reaches the number fells a defender, so
// 56 means 45 percent of the exchanges that are not idle and 46 means 55.
constexpr int gun_chance = 61;
constexpr int dogfight_chance = 56;
constexpr int gun_assault_chance = 46;
constexpr int ship_hit_chance = 41;
constexpr int crew_per_gun = 5;

// Negative stocks count as none and fractions are dropped, so 3.9 guns are 3 guns.
long whole(double stock) { return static_cast<long>(std::floor(std::max(stock, 0.0))); }

// Losses fall on the barge first and the rest on the ship.
void take_from(std::int32_t& barge, std::int32_t& own, bool engaged, long lost) {
  // With 30 on an engaged barge, 100 on the ship and 50 lost, the barge drops to 0 and the ship to
  // 80. The loss must not exceed what both hold together, or the ship's count would go negative.
  const long from_barge = engaged ? std::min<long>(barge, lost) : 0;
  barge = static_cast<std::int32_t>(barge - from_barge);
  own = static_cast<std::int32_t>(own - (lost - from_barge));
}

// Each lost fighter also costs its crew, taken from the mercenaries by the same rule of barge
// first.
void lose_fighters(ship_record& ship, long fighters) {
  const bool engaged = ship.barge_engaged != 0;
  take_from(ship.barge_fighters, ship.fighters, engaged, fighters);
  take_from(ship.barge_mercenaries, ship.mercenaries, engaged, fighters * crew_per_fighter);
}

void lose_troops(ship_record& ship, long troops) {
  take_from(ship.barge_mercenaries, ship.mercenaries, ship.barge_engaged != 0, troops);
}

// Both sides' losses in a landing, on the page and in the transcript.
void report_troop_losses(long lost, long killed, battle_report& report) {
  report.page(counted(lost, "you losing no troops and the", "you losing one troop and the",
                      "you losing %ld troops and the"));
  report.page(counted(killed, "enemy losing no troops.", "enemy losing one troop.",
                      "enemy losing %ld troops."));
  // Here "you" is the defender, so the defenders killed come first and the attackers lost second,
  // the reverse of the page.
  report.transcript(
      counted(killed, "You lose no troops", "You lose one troop", "You lose %ld troops") + " " +
      counted(lost, "and the enemy loses no troops.", "and the enemy loses one troop.",
              "and the enemy loses %ld troops."));
}

// The fighters fight what the colony can put in the air; returns how many are left.
long dogfight(long fighters, long& defenders, colony_record& colony, battle_report& report) {
  report.page(counted(fighters, "Your single fighter encounters", "Your %ld fighters encounter"));
  const std::string them = counted(fighters, "the single enemy fighter", "the %ld enemy fighters");
  if (defenders == 0) {
    report.page("no enemy fighters.");
    report.transcript("You have no fighters to impede " + them + ".");
    return fighters;
  }
  report.page(counted(defenders, "one enemy fighter.", "%ld enemy fighters."));
  report.transcript(counted(defenders, "Your single fighter attacks", "Your %ld fighters attack") +
                    " " + them + ", resulting in");
  report.page("They attack each other, resulting in");
  long left = fighters;
  long defenders_left = defenders;
  // melee changes its arguments, so copies go in and the losses come from comparing them with the
  // starting numbers.
  melee(left, defenders_left, dogfight_chance);
  const long lost = fighters - left;
  const long shot_down = defenders - defenders_left;
  report.page(counted(lost, "you losing no fighters and the", "you losing one fighter and the",
                      "you losing %ld fighters and the"));
  report.page(counted(shot_down, "enemy losing no fighters.", "enemy losing one fighter.",
                      "enemy losing %ld fighters."));
  report.transcript(counted(shot_down, "you losing no fighters", "you losing one fighter",
                            "you losing %ld fighters") +
                    " " +
                    counted(lost, "and the enemy losing no fighters.",
                            "and the enemy losing one fighter.",
                            "and the enemy losing %ld fighters."));
  // Only those shot down are subtracted, because the colony may own more fighters than its crews
  // could put in the air.
  colony.fighters -= static_cast<double>(shot_down);
  colony.mercenaries -= static_cast<double>(shot_down * crew_per_fighter);
  // Writing the survivors back lets fighter_attack decide on air superiority.
  defenders = defenders_left;
  return left;
}

// The fighters left attack the guns; returns the guns still standing.
long strike_guns(long& fighters, long guns, colony_record& colony, battle_report& report) {
  report.page(counted(fighters, "Your single fighter attacks", "Your %ld fighters attack"));
  const std::string them = counted(fighters, "The single enemy fighter attacks your",
                                   "The %ld enemy fighters attack your");
  report.page(counted(guns, "one enemy surface gun,", "%ld enemy surface guns,"));
  report.transcript(
      them + " " +
      counted(guns, "single surface gun, resulting in", "%ld surface guns, resulting in"));
  report.page("resulting in you losing");
  const long before = fighters;
  long guns_left = guns;
  // This updates the caller's fighters directly, so the number before the fight has to be kept to
  // report the losses.
  melee(fighters, guns_left, gun_assault_chance);
  const long lost = before - fighters;
  const long destroyed = guns - guns_left;
  report.page(counted(lost, "no fighters and the enemy", "one fighter and the enemy",
                      "%ld fighters and the enemy"));
  report.page(counted(destroyed, "losing no surface guns.", "losing one surface gun.",
                      "losing %ld surface guns."));
  report.transcript(counted(destroyed, "you losing no surface guns", "you losing one surface gun",
                            "you losing %ld surface guns") +
                    " " +
                    counted(lost, "and the enemy losing no fighters.",
                            "and the enemy losing one fighter.",
                            "and the enemy losing %ld fighters."));
  colony.surface_guns -= static_cast<double>(destroyed);
  // Each destroyed gun takes its five crew members with it, which also leaves fewer mercenaries to
  // meet a later landing.
  colony.mercenaries -= static_cast<double>(destroyed * crew_per_gun);
  report.both_blank();
  return guns_left;
}

// The guns fire as the fighters come in; returns the shots they did not need.
long run_gauntlet(long& fighters, long guns, battle_report& report) {
  // Both the wording and the starting count are fixed before the volley lowers fighters; otherwise
  // a group reduced to one would be described as a single fighter.
  const bool single = fighters == 1;
  if (guns == 0) {
    // This finishes the sentence that fighter_attack began with "enters the", so the two have to
    // stay in step.
    report.page("atmosphere.  There are no surface");
    report.page(single ? "guns to impede its progress." : "guns to impede their progress.");
    report.transcript(single ? "You have no surface guns to impede its progress."
                             : "You have no surface guns to impede their progress.");
    return 0;
  }
  report.page(single ? "atmosphere.  It is attacked by" : "atmosphere.  They are attacked by");
  report.page(counted(guns, "one surface gun, causing", "%ld surface guns, causing"));
  const std::string us = counted(guns, "You attack with one surface gun, inflicting",
                                 "You attack with %ld surface guns, inflicting");
  const long before = fighters;
  const long unused = volley(guns, fighters, gun_chance);
  const std::string casualties =
      counted(before - fighters, "no casualties.", "one casualty.", "%ld casualties.");
  report.page(casualties);
  report.transcript(us + " " + casualties);
  return unused;
}

}  // namespace

// Each shot rolls once and can remove one target, and firing stops when either side runs out.
// Targets are reduced in place and the unspent shots are returned.
long volley(long shots, long& targets, int chance) {
  // Large numbers are fought as remainders and thousands, one roll in the second part standing for
  // a thousand shots. For 8001 shots at 9002 targets that is 1 against 2 and 8 against 9; if all
  // hit, 1 + 1000 = 1001 targets remain.
  if (shots > split_battle_above && targets > split_battle_above) {
    long target_rest = targets % 1000;
    long target_thousands = targets / 1000;
    const long rest_left = volley(shots % 1000, target_rest, chance);
    const long thousands_left = volley(shots / 1000, target_thousands, chance);
    targets = target_thousands * 1000 + target_rest;
    // Shots left over in one part are not used in the other. With 8005 shots at 9002 targets, two
    // early hits can leave 3 unspent shots while thousands of targets stand, so a result above 0
    // does not prove that all targets are gone.
    return rest_left + thousands_left * 1000;
  }
  long left = shots;
  while (left > 0 && targets > 0) {
    --left;
    if (roll_dice(1, 100) < chance) --targets;
  }
  return left;
}

// Guns have the first claim on the mercenaries and fighters get the rest. With 100 mercenaries and
// 30 guns, 150 would be needed, so 20 guns fire and no crew remains for fighters. With 112
// mercenaries and 10 guns, 62 remain, enough for 31 fighters if the colony owns more than it can
// crew. The record itself is not changed.
colony_defence defence_of(const colony_record& colony) {
  const double crews = std::max(colony.mercenaries, 0.0);
  colony_defence d;
  d.guns = whole(colony.surface_guns);
  if (crews < static_cast<double>(crew_per_gun * d.guns)) d.guns = whole(crews * 0.2);
  d.fighters = whole(colony.fighters);
  const auto gun_crews = static_cast<double>(crew_per_gun * d.guns);
  if (crews < static_cast<double>(crew_per_fighter * d.fighters) + gun_crews) {
    d.fighters = whole((crews - gun_crews) * 0.5);
  }
  return d;
}

// The barge counts only while engaged, the same condition under which losses are taken from it.
// Widening before the addition keeps the sum of two 32-bit counts from overflowing.
long fighters_available(const ship_record& ship) {
  return long{ship.fighters} + (ship.barge_engaged != 0 ? long{ship.barge_fighters} : 0);
}

long troops_available(const ship_record& ship) {
  return long{ship.mercenaries} + (ship.barge_engaged != 0 ? long{ship.barge_mercenaries} : 0);
}

fighter_attack_result fighter_attack(long fighters, colony_record& colony, ship_record& ship,
                                     battle_report& report) {
  fighter_attack_result result;
  report.page(counted(fighters, "Your single fighter enters the", "Your %ld fighters enter the"));
  report.transcript(counted(fighters, "A single enemy fighter enters the atmosphere.",
                            "%ld enemy fighters enter the atmosphere."));
  // Taken once at the start: crews lost later in the attack do not silence guns that were manned
  // when it began.
  colony_defence defence = defence_of(colony);
  long left = fighters;
  const long unused = run_gauntlet(left, defence.guns, report);
  report.both_blank();
  // The unspent shots matter only in this case, when no fighter is left to absorb them. All the
  // fighters sent are charged to the ship, and neither the dogfight nor the strike on the guns
  // takes place.
  if (left == 0) {
    lose_fighters(ship, fighters);
    result.shot_down = true;
    result.shots_at_ship = unused;
    return result;
  }
  left = dogfight(left, defence.fighters, colony, report);
  report.both_blank();
  // The strike needs both survivors and guns. If the dogfight used up the fighters, the guns keep
  // their count and so rule out air superiority.
  if (left > 0 && defence.guns > 0) defence.guns = strike_guns(left, defence.guns, colony, report);
  // Only crewed defences count, so a colony can lose air superiority while it still owns guns or
  // fighters that nobody could man.
  if (defence.fighters == 0 && defence.guns == 0) {
    report.page("You have air superiority.");
    report.transcript("The enemy has air superiority.");
    result.air_superiority = true;
  }
  if (left > 0) {
    report.page(
        counted(left, "Your remaining fighter returns.", "Your %ld remaining fighters return."));
    report.transcript(counted(left, "The enemy's remaining fighter returns to its ship.",
                              "The enemy's %ld remaining fighters return to their ship."));
  }
  lose_fighters(ship, fighters - left);
  return result;
}

void fire_at_ship(long shots, ship_record& ship, void (*hit)(), void (*tick)()) {
  // At most ten shots per hull are fired, so a ship with 3 hulls faces no more than 30 however
  // many guns are free. The limit is set once, before hits can change the ship.
  const long fired = std::min(shots, 10L * ship.hulls);
  for (long shot = 0; shot < fired && ship.hull_points > 0; ++shot) {
    // hit receives no argument, so ship must refer to the same record that hit damages; otherwise
    // the hull point tests here would not notice the destruction.
    if (roll_dice(1, 100) < ship_hit_chance) hit();
    // Leaving at once means that tick is not called after the shot that destroys the ship.
    if (ship.hull_points <= 0) return;
    tick();
  }
}

bool troop_landing(long troops, colony_record& colony, ship_record& ship, battle_report& report) {
  report.page(counted(troops, "Your single troop encounters", "Your %ld troops encounter"));
  const std::string them = counted(troops, "A single enemy troop lands and encounters",
                                   "%ld enemy troops land and encounter");
  const long defenders = whole(colony.mercenaries);
  long left = troops;
  long defenders_left = defenders;
  if (defenders == 0) {
    report.page("no enemy troops.");
    report.transcript(them + " no resistance.");
  } else {
    report.page(counted(defenders, "one enemy troop.", "%ld enemy troops."));
    report.transcript(them + " " +
                      counted(defenders, "one defending troop.", "%ld defending troops."));
    report.page("They attack each other, resulting in");
    // Landings use the same odds as dogfights: 45 percent of the exchanges that are not idle fell
    // a defender and the rest an attacker.
    melee(left, defenders_left, dogfight_chance);
    report_troop_losses(troops - left, defenders - defenders_left, report);
    colony.mercenaries -= static_cast<double>(defenders - defenders_left);
  }
  report.both_blank();
  // Winning takes both a surviving attacker and no whole defender left. A fraction such as 0.6 of
  // a mercenary does not hold the colony, and an undefended one falls without a roll.
  const bool conquered = left > 0 && defenders_left == 0;
  // The colony's dead are already subtracted at this point but the ship's are not, so change_hands
  // sees the ship with the troop numbers it had before the landing.
  if (conquered) change_hands(colony, ship, report);
  if (left > 0) {
    report.page(
        counted(left, "Your remaining troop returns.", "Your %ld remaining troops return."));
    report.transcript(counted(left, "The remaining enemy troop returns to its ship.",
                              "The remaining %ld enemy troops return to their ship."));
  }
  lose_troops(ship, troops - left);
  return conquered;
}
