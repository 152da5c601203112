#include "flight/computer_ship_size.h"

#include "flight/enemies.h"

bool computer_ship_size(int number, ship_size& size) {
  const int ship = find_computer_ship(number);
  if (ship >= computer_ship_count()) return false;
  size = {computer_ship(ship).hulls, computer_ship(ship).hull_points};
  return true;
}
