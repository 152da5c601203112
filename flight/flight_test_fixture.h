#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/records.h"
#include "core/settings.h"
#include "door/testing/session_fixture.h"
#include "flight/flight_state.h"
#include "tests/support/scratch_dir.h"

// A caller online on a fake line with a fake clock, in a scratch directory that holds a roster
// with one pilot whose new ship orbits planet 0 of system 0, the star systems and a plain
// frame for the display. Flight state, game state and settings start fresh.
class flight_fixture : public session_fixture {
 protected:
  static constexpr std::int32_t planet_x = 51000;
  static constexpr std::int32_t planet_y = 49000;

  flight_fixture() {
    game() = game_state{};
    flight() = flight_state{};
    settings() = game_settings{};
    create_roster();
    write_file("VLPlanet.DAT", std::string(star_system::size * star_count, '\0'));
    game().system.planets[0] = planet_entry{1, 200, planet_x, planet_y, 0, 1.0, 1, 0, 0, 0, 0, -1};
    store_system(0);
    for (const char* stem : {"flight-r.", "flight-s."}) {
      for (const char* ending : {"asc", "ibm", "clr"}) {
        write_file(std::string(stem) + ending, "FRAME\r\n");
      }
    }
    index_entry& me = game().index[0];
    std::strcpy(me.user_name, "JIM KIRK");
    std::strcpy(me.captain_name, "Jim Kirk");
    std::strcpy(me.ship_name, "Enterprise");
    store_index();
    game().roster.ship = orbiting_ship();
    store_roster();
  }
  ~flight_fixture() override {
    game() = game_state{};
    flight() = flight_state{};
    settings() = game_settings{};
  }

  static ship_record orbiting_ship() {
    ship_record ship;
    ship.x = planet_x;
    ship.y = planet_y;
    ship.system = 0;
    ship.planet = 0;
    ship.object_type = 1;
    ship.fuel = 500000;
    ship.fuel_tanks = 2;
    ship.hulls = 3;
    ship.hull_points = 300;
    ship.torpedo_tubes = {0, 255, 255, 255};
    ship.missile_launchers = {0, 255, 255};
    return ship;
  }

  scratch_dir here;
};
