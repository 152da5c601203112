#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/fake_clock.h"
#include "tests/support/dice.h"
#include "tests/support/scratch_dir.h"

// A game directory with four zeroed colony records and five roster slots, and a fake clock.
class colony_test : public ::testing::Test {
 protected:
  static constexpr int colony_records = 4;

  colony_test() {
    game() = game_state{};
    settings().max_players = 5;
    write_file("VLColony.DAT", std::string(colony_record::size * colony_records, '\0'));
    write_file("VLRoster.DAT", std::string(roster_record::size * 5, '\0'));
  }
  ~colony_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  std::int32_t now() { return static_cast<std::int32_t>(time.clock.wall_time()); }

  // A player's colony where only the arms factories work: 1000 colonists, 100 of them
  // bureaucrats and 900 in armaments, no housing to grow into, no mines, services or loan,
  // and every stock threshold 0 without surplus, so all munitions become torpedoes.
  static colony_record arms_colony(int number) {
    colony_record c;
    c.owner = 1;
    c.number = static_cast<std::int16_t>(number);
    c.habitability = 100.0;
    c.colonists = 1000.0;
    c.armaments_wanted = 1.0;
    c.armaments_capacity = 900.0;
    c.metals = 100000.0;
    return c;
  }

  // Nobody lives or works here; only the treasury and the loan move.
  static colony_record empty_colony(int number) {
    colony_record c;
    c.owner = 1;
    c.number = static_cast<std::int16_t>(number);
    return c;
  }

  static void put_colony(const colony_record& c) {
    game().colony = c;
    store_colony(c.number);
  }
  static colony_record stored_colony(int number) {
    load_colony(number);
    return game().colony;
  }
  static void put_roster(int slot, const roster_record& r) {
    const std::int16_t remembered = game().current_slot;
    game().current_slot = static_cast<std::int16_t>(slot);
    game().roster = r;
    store_roster();
    game().current_slot = remembered;
  }
  static roster_record stored_roster(int slot) {
    const std::int16_t remembered = game().current_slot;
    game().current_slot = static_cast<std::int16_t>(slot);
    load_roster();
    const roster_record r = game().roster;
    game().current_slot = remembered;
    return r;
  }

  scratch_dir dir;
  scoped_fake_clock time{9, 0, 0};
};
