#pragma once

// Unhappy colonies revolt: drafting and taxes breed unrest that a good living standard keeps
// down. All of this works on the current colony, game().colony.

// At the end of a maintenance update of a player's colony: the unrest may break out into a
// revolt, whose report goes to the owner.
void check_for_revolt();
// The revolt itself: the colony's troops fight the rebels, and a colony left without troops
// claims its independence.
void colony_revolts();
// The colony becomes independent: it leaves its owner's list of colonies, takes over its own
// rates and stock limits and is stored.
void colony_breaks_away();
