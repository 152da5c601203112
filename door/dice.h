#pragma once

// The door's dice: every random draw of the game comes from here, so tests can fix them.

// The sum of count rolls of a die with the given number of sides (a die of 0 sides shows 1).
int roll_dice(int count, int sides);
// One draw of the generator roll_dice rolls with, 0 to RAND_MAX unless a source is set.
int random_value();
// Makes every draw come from next_value (tests fix the rolls with it); nullptr restores the
// generator seeded from the timer.
void set_dice_source(int (*next_value)());
