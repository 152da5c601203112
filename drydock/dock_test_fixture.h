#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/message_base_fixture.h"
#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"

// A caller at a dock: a game directory with four colonies, five roster slots and a message
// base, the caller in slot 1 ("Kirk"), and a ship of three hulls as it comes new.
class dock_test : public session_fixture, public message_store {
 protected:
  static constexpr int slots = 5;
  static constexpr int player = 1;

  dock_test() {
    game() = game_state{};
    ::settings().max_players = slots;
    write_file("VLColony.DAT", std::string(colony_record::size * 4, '\0'));
    write_file("VLRoster.DAT", std::string(roster_record::size * slots, '\0'));
    const char* names[slots] = {"Picard", "Kirk", "Sisko", "Janeway", "Archer"};
    for (int slot = 0; slot < slots; ++slot) {
      std::strcpy(game().index[static_cast<std::size_t>(slot)].captain_name, names[slot]);
    }
    game().current_slot = player;
  }
  ~dock_test() override {
    game() = game_state{};
    ::settings() = game_settings{};
  }

  std::int32_t now() { return static_cast<std::int32_t>(time.clock.wall_time()); }

  static colony_record imperial_world() {
    colony_record c;
    c.owner = -3;
    c.port_access = -2;
    std::strcpy(c.name, "Arconis");
    return c;
  }
  // A colony of owner with its stocks as given; nothing grows or is made in it.
  colony_record colony_of(int owner, double ship_yards) {
    colony_record c;
    c.owner = static_cast<std::int16_t>(owner);
    c.number = 1;
    c.port_access = -2;
    c.ship_yards = ship_yards;
    c.last_update = now();
    std::strcpy(c.name, "Vulcan");
    return c;
  }

  static ship_record new_ship(double credits) {
    ship_record s;
    s.hulls = 3;
    s.hull_points = 300;
    s.engine_power = 2400;
    s.max_warp = 800;
    s.acceleration = 200;
    s.max_turn = 60;
    s.shield_power = 30000;
    s.fore_shield_level = 10000;
    s.aft_shield_level = 10000;
    s.fuel_tanks = 2;
    s.crew_quarters = 1;
    s.fighter_bays = 1;
    s.missiles = 20;
    s.torpedoes = 5;
    s.probes = 20;
    s.torpedo_tubes = {0, 255, 255, 255};
    s.missile_launchers = {0, 255, 255};
    s.barge_planet = -1;
    s.credits = credits;
    return s;
  }

  // The colony stored and loaded as the dock's, the ship stored as the player's.
  void dock_at(const colony_record& c, const ship_record& ship) {
    game().colony = c;
    store_colony(c.number);
    game().roster.ship = ship;
    store_roster();
    load_colony(c.number);
  }
  static colony_record stored_colony(int number) {
    colony_record kept = game().colony;
    load_colony(number);
    std::swap(kept, game().colony);
    return kept;
  }
  static roster_record stored_roster(int slot) {
    roster_record r;
    update_roster(slot, [&r](roster_record& on_disk) { r = on_disk; });
    return r;
  }
  std::string screen() {
    screen_model m;
    m.feed(line.sent());
    return m.text();
  }
};
