/*
 * Draws random numbers from a fixed source if one is set, else from std::rand, seeded from the
 * timer at its first use.
 */
#include "door/dice.h"

#include <cstdlib>

#include "door/door_state.h"
#include "door/input/clock.h"

int random_value() {
  door_state& door = door_state_of_process();
  if (door.dice_source != nullptr) return door.dice_source();
  if (!door.dice_seeded) {
    door.dice_seeded = true;
    std::srand(read_timer());
  }
  return std::rand();
}

void set_dice_source(int (*next_value)()) { door_state_of_process().dice_source = next_value; }

int roll_dice(int count, int sides) {
  if (sides == 0) sides = 1;
  int sum = 0;
  // The remainder starts at 0, hence the + 1: a draw of 7 on 6 sides shows 2.
  for (int i = 0; i < count; ++i) sum += random_value() % sides + 1;
  return sum;
}
