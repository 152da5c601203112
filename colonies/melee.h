#pragma once

// A hand-to-hand battle: fights until the first D exchanges are done or the attackers are gone
// (D = the defenders at the start); attackers that outnumbered the defenders then fight on, one
// exchange per extra attacker, while defenders remain. Both counts only ever go down. A revolt
// and the planetary assault both fight it.
// Both sides above this many are fought as thousands and remainders to save time.
inline constexpr long split_battle_above = 7000;

void melee(long& attackers, long& defenders, int chance);
