/*
 * Builds one row for each computer ship, dead ones included; a dead ship gets number 0, since its
 * object is read only while it lives.
 */
#include "flight/lane_ships.h"

#include "flight/flight.h"

std::vector<lane_ship> computer_ship_lanes() {
  std::vector<lane_ship> ships;
  for (int i = 0; i < computer_ship_count(); ++i) {
    const bool alive = computer_ship_alive(i);
    const std::int16_t number = alive ? computer_ship_object(i).owner : std::int16_t{0};
    ships.push_back({number, computer_ship(i).hulls, alive});
  }
  return ships;
}
