/*
 * Starts a flight state with a free table and its tick steps hooked up; own_object needs a valid
 * own_slot, as no_own_slot would index outside the table.
 */
#include "flight/flight_state.h"

#include <cstddef>

#include "flight/enemies.h"
#include "flight/flight_navigation.h"

flight_state::flight_state() {
  for (space_object& object : objects) object.free = 1;
  steps.move_objects = move_flight_objects;
  steps.computer_ships_act = ::computer_ships_act;
}

space_object& own_object() {
  flight_state& f = flight();
  return f.objects[static_cast<std::size_t>(f.own_slot)];
}
