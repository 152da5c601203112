/*
 * Checks buying a ship against real files in a scratch directory, with the bank, the colony loans
 * and the new ship looked at after buy_ship_at. The fixture builds a small world of one planet and
 * two colonies, each owing 100. The tests then set up game().roster in memory, buy, and read the
 * roster or the colonies back from disk, so that they see what was stored and not what is left in
 * memory.
 */
#include "app/build_ship.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/records.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int built_at_system = 2;
constexpr std::int32_t planet_x = 50750;
constexpr std::int32_t planet_y = 48125;

// A roster, the star systems and two colonies with some debt, as files in a scratch directory.
class build_ship_files : public ::testing::Test {
 protected:
  build_ship_files() {
    game() = game_state{};
    create_roster();
    write_file("VLPlanet.DAT", std::string(star_system::size * star_count, '\0'));
    game().system.number = built_at_system;
    game().system.planets[0].exists = 1;
    game().system.planets[0].x = planet_x;
    game().system.planets[0].y = planet_y;
    store_system(built_at_system);
    write_file("VLColony.DAT", std::string(colony_record::size * 2, '\0'));
    for (int number = 0; number < 2; ++number) {
      // Both colonies count as the player's because a default record's owner equals the default
      // current_slot; the charges expected below depend on that.
      game().colony = colony_record{};
      game().colony.number = static_cast<std::int16_t>(number);
      game().colony.loan_left = 100.0;
      store_colony(number);
    }
    game().colony_count = 2;
    game().roster.colonies.fill(no_colony);
  }

  double loan_of(int number) {
    load_colony(number);
    return game().colony.loan_left;
  }

  scratch_dir here;
};

// A colony still on the list but taken by someone else meanwhile carries none of the debt.
TEST_F(build_ship_files, a_listed_colony_that_is_no_longer_the_players_is_not_charged) {
  update_colony_record(1, [](colony_record& c) { c.owner = 3; });
  game().roster.colonies[0] = 0;
  game().roster.colonies[1] = 1;
  game().roster.bank_credits = 0.0;
  buy_ship_at(built_at_system, 0);
  // With one colony still held, it takes the whole debt: 2 * 10000 = 20000 on top of the old 100.
  EXPECT_EQ(loan_of(0), 100.0 + 20000.0);
  EXPECT_EQ(loan_of(1), 100.0);
}

TEST_F(build_ship_files, bank_pays_what_it_can_and_colonies_carry_twice_the_rest) {
  // Worked case: 2500 pays part of 10000, the missing 7500 doubles to 15000, and two colonies take
  // 7500 each. The last row has no colony, so the debt goes nowhere.
  const struct {
    double bank;
    int colonies;
    double bank_after;
    double loan_after;
  } cases[] = {
      {2500.0, 2, 0.0, 100.0 + 7500.0}, {10000.0, 2, 0.0, 100.0}, {12000.0, 1, 2000.0, 100.0},
      {0.0, 1, 0.0, 100.0 + 20000.0},   {0.0, 0, 0.0, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    // Loans written by the previous case are put back to 100 first.
    for (int number = 0; number < 2; ++number) {
      load_colony(number);
      game().colony.loan_left = 100.0;
      store_colony(number);
    }
    roster_record& r = game().roster;
    r.colonies.fill(no_colony);
    // Owned colonies need not sit in the first entries.
    for (int i = 0; i < c.colonies; ++i) {
      r.colonies[static_cast<std::size_t>(i) * 5] = static_cast<std::int16_t>(i);
    }
    r.bank_credits = c.bank;
    buy_ship_at(built_at_system, 0);
    load_roster();
    EXPECT_EQ(game().roster.bank_credits, c.bank_after);
    for (int number = 0; number < c.colonies; ++number) EXPECT_EQ(loan_of(number), c.loan_after);
    // Colony 1 is off the list in these cases and must keep its loan.
    if (c.colonies < 2) {
      EXPECT_EQ(loan_of(1), 100.0);
    }
  }
}

TEST_F(build_ship_files, new_ship_is_a_scout_in_orbit_of_the_chosen_planet) {
  game().current_slot = 3;
  // Leftovers from an old ship, to show that place_new_ship clears them.
  game().roster.ship.credits = 55.0;
  game().roster.ship.barge_planet = 4;
  buy_ship_at(built_at_system, 0);
  load_roster();
  const roster_record& r = game().roster;
  const ship_record& s = r.ship;
  EXPECT_EQ(r.explored[built_at_system], 1);
  EXPECT_EQ(r.explored[0], 0);
  EXPECT_EQ(s.x, planet_x);
  EXPECT_EQ(s.y, planet_y);
  EXPECT_EQ(s.system, built_at_system);
  EXPECT_EQ(s.planet, 0);
  EXPECT_EQ(s.owner, 3);
  EXPECT_EQ(s.hulls, 3);
  EXPECT_EQ(s.hull_points, 300);
  EXPECT_EQ(s.engine_power, 2400);
  // These three are not assigned by place_new_ship itself; they come from its recompute_speed
  // call.
  EXPECT_EQ(s.max_warp, 800);
  EXPECT_EQ(s.max_turn, 60);
  EXPECT_EQ(s.acceleration, 200);
  EXPECT_EQ(s.fuel, 500000);
  EXPECT_EQ(s.nav_target_system, no_system);
  EXPECT_EQ(s.object_type, 1);
  EXPECT_EQ(s.shield_power, 30000);
  EXPECT_EQ(s.fore_shield_level, 10000);
  EXPECT_EQ(s.aft_shield_level, 10000);
  EXPECT_EQ(s.torpedoes, 5);
  EXPECT_EQ(s.missiles, 20);
  EXPECT_EQ(s.probes, 20);
  EXPECT_EQ(s.credits, 0.0);
  EXPECT_EQ(s.torpedo_tubes, (std::array<std::int16_t, 4>{0, 255, 255, 255}));
  EXPECT_EQ(s.missile_launchers, (std::array<std::int16_t, 3>{0, 255, 255}));
  EXPECT_EQ(s.barge_planet, -1);
  EXPECT_NE(s.stamp_time, 0);
}

}  // namespace
