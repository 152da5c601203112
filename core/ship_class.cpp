/*
 * Picks the first limit above hulls; 3 is tested beforehand, so 2 and 4 are both Destroyer.
 */
#include "core/ship_class.h"

const char* ship_class_name(int hulls) {
  if (hulls == 3) return "Scout";
  if (hulls < 6) return "Destroyer";
  if (hulls < 12) return "Cruiser";
  if (hulls < 25) return "Battle Cruiser";
  if (hulls < 51) return "Battleship";
  if (hulls < 100) return "Dreadnought";
  return "Battlestar";
}
