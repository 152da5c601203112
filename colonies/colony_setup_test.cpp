/*
 * Checks the records new_colony makes for an ordinary planet, for a home world and for planet 0 of
 * an ordinary system. The constructor leaves stray figures in the current colony, place_planet
 * prepares the planet in the current system, and each test then compares the rebuilt record field
 * by field.
 */
#include "colonies/colony_setup.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "door/testing/fake_clock.h"

namespace {

class colony_setup_test : public ::testing::Test {
 protected:
  colony_setup_test() {
    game() = game_state{};
    // What the previous current colony leaves behind must not reach the new one.
    colony_record& old = game().colony;
    // fill_regular sets no taxes, metals or draft rate, so these three show in the regular test
    // whether the record was really cleared.
    old.taxes = 99.0;
    old.metals = 1234.0;
    old.mining_capacity = 7.0;
    old.living_standard = 3.0;
    old.loan_left = 5.0;
    old.draft_rate = 40.0;
  }
  // game() is shared by the whole program, so it is reset for whatever test runs next.
  ~colony_setup_test() override { game() = game_state{}; }

  // Puts a planet with these values at index planet of the current system.
  static void place_planet(int system, int planet, double metal, double habitability) {
    game().system.number = static_cast<std::int16_t>(system);
    planet_entry& world = game().system.planets[static_cast<std::size_t>(planet)];
    world.exists = 1;
    world.metal_content = metal;
    world.habitability = habitability;
  }

  // With the clock faked, last_update can be compared exactly.
  scoped_fake_clock time{9, 30, 0};
};

TEST_F(colony_setup_test, regular_colony_starts_unowned_with_its_planet_values) {
  place_planet(17, 3, 42.5, 60.0);
  new_colony(3, 211);
  const colony_record& c = game().colony;
  // The owner and port values are written as numbers, so a changed constant shows up here.
  EXPECT_EQ(c.owner, -1);
  EXPECT_EQ(c.port_access, -1);
  EXPECT_EQ(c.system, 17);
  EXPECT_EQ(c.planet, 3);
  EXPECT_EQ(c.number, 211);
  EXPECT_EQ(c.last_update, static_cast<std::int32_t>(time.clock.wall_time()));
  EXPECT_STREQ(c.name, "17.3");
  EXPECT_DOUBLE_EQ(c.metal_rating, 42.5);
  EXPECT_DOUBLE_EQ(c.habitability, 60.0);
  // Habitability 60 takes 0.6 x 30000 = 18000 off the 50000.
  EXPECT_DOUBLE_EQ(c.loan_left, 32000.0);

  const double capacities[] = {c.mining_capacity,         c.refining_capacity,
                               c.basic_industry_capacity, c.armaments_capacity,
                               c.ship_yards_capacity,     c.service_capacity};
  const double expected_capacities[] = {850, 500, 950, 450, 450, 950};
  // The two lists run in parallel, and the index printed on failure tells which entry differs.
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(capacities[i], expected_capacities[i]) << i;
  const double thresholds[] = {c.torpedoes_threshold, c.missiles_threshold,
                               c.fighters_threshold,  c.surface_guns_threshold,
                               c.probes_threshold,    c.metal_ores_threshold};
  const double expected_thresholds[] = {10, 20, 50, 10, 20, 15000};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(thresholds[i], expected_thresholds[i]) << i;

  EXPECT_DOUBLE_EQ(c.colonists, 5000.0);
  // A tenth of the 5000 colonists, which leaves 4500 workers.
  EXPECT_DOUBLE_EQ(c.bureaucrats, 500.0);
  // The wanted shares and the construction share add up to 1, so all 4500 workers have a place.
  EXPECT_DOUBLE_EQ(c.mining + c.refining + c.basic_industry + c.armaments + c.ship_yards +
                       c.service + c.construction,
                   4500.0);
  EXPECT_DOUBLE_EQ(c.basic_industry_share, 0.19);
  EXPECT_DOUBLE_EQ(c.max_troops, 1000.0);
  EXPECT_DOUBLE_EQ(c.surplus, 50.0);
  EXPECT_DOUBLE_EQ(c.surface_guns, 2.0);
  EXPECT_DOUBLE_EQ(c.mercenaries, 100.0);
  EXPECT_DOUBLE_EQ(c.housing, 4000.0);
  EXPECT_EQ(c.taxes, 0.0);
  EXPECT_EQ(c.metals, 0.0);
  EXPECT_EQ(c.draft_rate, 0.0);
  // (648 + 459 + 364.5 + 1082.25 + 420.75 - 100 + 855 + 500 + 832.5) / 5000 + 60 x 0.005
  EXPECT_NEAR(c.living_standard, 1.0124 + 0.3, 1e-12);
}

TEST_F(colony_setup_test, home_world_becomes_the_imperial_colony) {
  // Planet 0 of system 2 is a home world.
  place_planet(2, 0, 61.0, 100.0);
  new_colony(0, 9);
  const colony_record& c = game().colony;
  EXPECT_STREQ(c.name, "Corinthis");
  EXPECT_EQ(c.owner, -3);
  EXPECT_EQ(c.port_access, -2);
  EXPECT_EQ(c.number, 9);
  // The metal rating still comes from the planet, as it is copied before the two kinds of colony
  // part ways.
  EXPECT_DOUBLE_EQ(c.metal_rating, 61.0);
  EXPECT_DOUBLE_EQ(c.torpedoes, 500.0);
  EXPECT_DOUBLE_EQ(c.missiles, 1000.0);
  EXPECT_DOUBLE_EQ(c.fighters, 1e6);
  EXPECT_DOUBLE_EQ(c.mercenaries, 9e7);
  EXPECT_DOUBLE_EQ(c.probes, 1000.0);
  EXPECT_DOUBLE_EQ(c.surface_guns, 1e6);
  EXPECT_DOUBLE_EQ(c.colonists, 7e9);
  // Includes every figure the constructor left behind, so a home world is also shown to start from
  // a cleared record.
  for (const double amount :
       {c.torpedoes_threshold, c.missiles_threshold, c.fighters_threshold, c.probes_threshold,
        c.surface_guns_threshold, c.max_troops, c.taxes, c.metals, c.mining_capacity,
        c.living_standard, c.loan_left, c.draft_rate, c.bureaucrats, c.construction_share}) {
    EXPECT_EQ(amount, 0.0);
  }
}

TEST_F(colony_setup_test, first_planet_of_an_ordinary_system_is_regular) {
  // Being planet 0 is not enough to make a home world; the system matters as well.
  place_planet(4, 0, 10.0, 20.0);
  new_colony(0, 3);
  EXPECT_EQ(game().colony.owner, -1);
  EXPECT_STREQ(game().colony.name, "4.0");
}

}  // namespace
