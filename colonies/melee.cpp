#include "colonies/melee.h"

#include "door/door.h"

namespace {

// One exchange: idle when the first roll is 10 or less, else a defender falls when the second
// roll reaches the chance and an attacker otherwise.
void exchange(long& attackers, long& defenders, int chance) {
  if (roll_dice(1, 100) <= 10) return;
  if (roll_dice(1, 100) >= chance) {
    --defenders;
  } else {
    --attackers;
  }
}

}  // namespace

void melee(long& attackers, long& defenders, int chance) {
  if (attackers > split_battle_above && defenders > split_battle_above) {
    long attacker_rest = attackers % 1000;
    long defender_rest = defenders % 1000;
    long attacker_thousands = attackers / 1000;
    long defender_thousands = defenders / 1000;
    melee(attacker_rest, defender_rest, chance);
    melee(attacker_thousands, defender_thousands, chance);
    attackers = attacker_thousands * 1000 + attacker_rest;
    defenders = defender_thousands * 1000 + defender_rest;
    return;
  }
  const long first_attackers = attackers;
  const long first_defenders = defenders;
  for (long i = 0; i < first_defenders && attackers > 0; ++i) {
    exchange(attackers, defenders, chance);
  }
  for (long i = first_defenders; i < first_attackers && defenders > 0; ++i) {
    exchange(attackers, defenders, chance);
  }
}
