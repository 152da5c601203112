#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "flight/enemies.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"
#include "flight/movement_events.h"

// A flight in interstellar space with the player's ship at entry 5 of the table, heading 0 at
// (50000, 50000), two computer ships' records ready to be placed, and the message window to
// read back.
class combat_fixture : public flight_fixture {
 protected:
  static constexpr int own = 5;
  static constexpr std::int32_t centre = 50000;

  combat_fixture() {
    compute_angle_tables(game().angles);
    settings().computer_enemies = 2;
    for (int n = 0; n < star_count; ++n) {
      game().stars[static_cast<std::size_t>(n)] = {100 * n, 100 * n};
    }
    ship_record& ship = game().roster.ship;
    ship.system = no_system;
    ship.planet = no_planet;
    ship.x = centre;
    ship.y = centre;
    ship.owner = game().current_slot;
    ship.free = 0;
    ship.shield_power = 300;
    flight().own_slot = own;
    own_object() = static_cast<const space_object&>(ship);
  }

  // A computer ship i numbered number at (x, y) in entry slot, with hulls and no shields.
  enemy_record& place_enemy(int i, int slot, std::int16_t number, std::int32_t x, std::int32_t y,
                            std::int16_t hulls = 3) {
    space_object& o = flight().objects[static_cast<std::size_t>(slot)];
    o = space_object{};
    o.x = x;
    o.y = y;
    o.system = no_system;
    o.planet = no_planet;
    o.object_type = ship_object;
    o.owner = number;
    o.nav_lock = 1;
    o.object_uid = 900 + slot;
    o.fuel = 500000000;
    enemy_record& e = computer_ship(i);
    e = enemy_record{};
    e.object_slot = static_cast<std::int16_t>(slot);
    e.hulls = hulls;
    e.hull_points = hulls * 100;
    e.tubes = {0, 255, 255, 255};
    e.launchers = {0, 255, 255};
    e.missiles = 500;
    return e;
  }

  space_object& object(int slot) { return flight().objects[static_cast<std::size_t>(slot)]; }

  std::vector<std::string> messages() const {
    std::vector<std::string> lines;
    for (const char* text : flight().popups.message_lines) lines.emplace_back(text);
    return lines;
  }
};
