#include "colonies/economy.h"

#include <gtest/gtest.h>

#include "colonies/colony_setup.h"
#include "colonies/colony_test_fixture.h"
#include "colonies/work_force.h"

namespace {

constexpr double day = 86400.0;

class economy_test : public colony_test {};

// Habitability 100 and metal 100 keep the hand arithmetic short: living standard 1.5124, a
// loan of 20000 and housing at 1.5 a unit.
TEST_F(economy_test, first_step_of_a_new_regular_colony) {
  game().system.number = 9;
  planet_entry& world = game().system.planets[2];
  world.exists = 1;
  world.metal_content = 100.0;
  world.habitability = 100.0;
  new_colony(2, 3);
  game().colony.owner = 0;
  EXPECT_DOUBLE_EQ(game().colony.bureaucrats, 500.0);
  EXPECT_NEAR(game().colony.living_standard, 1.5124, 1e-12);

  simulation_step(0.3, false);

  const colony_record c = stored_colony(3);
  // Growth 1.5124 x 5000 x 0.25 x 0.3; then a tenth are bureaucrats.
  EXPECT_NEAR(c.colonists, 5567.15, 1e-9);
  EXPECT_NEAR(c.bureaucrats, 556.715, 1e-9);
  // The refineries (450.93915 workers) take 4058.45235 of the 5100 units mined.
  EXPECT_NEAR(c.metal_ores, 1041.54765, 1e-6);
  // 4058.45235 refined + 1946.5539975 services, a fifth of it to the loan, welfare 168.6303285
  // and running costs 4439.56050375.
  EXPECT_NEAR(c.metals, 195.81424575, 1e-6);
  // 20000 - 1201.0012695, plus 3 % interest.
  EXPECT_NEAR(c.loan_left, 19362.968692415, 1e-6);
  EXPECT_NEAR(c.probes, 5.1106437, 1e-9);
  EXPECT_NEAR(c.surface_guns, 5.1941523125, 1e-9);
  EXPECT_NEAR(c.housing, 4463.4652375, 1e-9);
  // Needs: mining 77.81745, basic industry 13.87855; each also gets half of the rest of 2850.
  EXPECT_NEAR(c.mining_capacity, 850.0 + 1456.96945 / 1.5, 1e-6);
  EXPECT_NEAR(c.basic_industry_capacity, 950.0 + 1393.03055 / 7.0, 1e-6);
  EXPECT_DOUBLE_EQ(c.refining_capacity, 500.0);
  EXPECT_NEAR(c.mining, 901.8783, 1e-9) << "the work force is assigned again after the growth";
  EXPECT_DOUBLE_EQ(c.taxes, 0.0);
}

// Over a day the arms factories spend 1800 and welfare 100 and make 60 torpedoes. The daily
// sale runs once, before the last step of 0.1 day: the 154 torpedoes above the 10 kept back
// sell at 45, and the last step adds 6 more.
TEST_F(economy_test, one_day_runs_four_steps_with_the_daily_events_only_at_the_end) {
  const struct {
    bool maintenance;
    double torpedoes;
    double metals;
    std::size_t revolt_rolls;
  } cases[] = {{true, 16.0, 104580.0, 1}, {false, 160.0, 98100.0, 0}};
  for (const auto& expected : cases) {
    colony_record c = arms_colony(1);
    c.torpedoes = 100.0;
    c.torpedoes_threshold = 10.0;
    c.draft_rate = 50.0;  // unrest 200 above a content of 134: the revolt check rolls
    c.last_update = now() - static_cast<std::int32_t>(day);
    put_colony(c);
    const scripted_dice dice({face(1000)});  // no revolt
    update_colony(1, expected.maintenance);
    const colony_record after = stored_colony(1);
    EXPECT_NEAR(after.torpedoes, expected.torpedoes, 1e-9) << expected.maintenance;
    EXPECT_NEAR(after.metals, expected.metals, 1e-7) << expected.maintenance;
    EXPECT_EQ(after.last_update, now());
    EXPECT_EQ(dice.used(), expected.revolt_rolls) << expected.maintenance;
  }
}

// Nothing pays the loan, so only its interest moves: 3 % for each 0.3 day and 1 % for the
// rest, compounded step by step.
TEST_F(economy_test, a_day_is_cut_into_steps_of_at_most_three_tenths) {
  colony_record c = empty_colony(2);
  c.loan_left = 10000.0;
  c.last_update = now() - static_cast<std::int32_t>(day);
  put_colony(c);
  update_colony(2, false);
  EXPECT_NEAR(stored_colony(2).loan_left, 10000.0 * 1.03 * 1.03 * 1.03 * 1.01, 1e-7);
}

TEST_F(economy_test, loan_instalment_is_a_fifth_of_the_treasury_until_it_is_paid_off) {
  const struct {
    double loan;
    double metals_after;
    double loan_after;
  } cases[] = {
      {10000.0, 800.0, 9800.0 * 1.03},  // 200 paid, 3 % interest on the rest
      {150.0, 850.0, 0.0},              // the instalment covers it: only 150 is paid
      {0.0, 1000.0, 0.0},
  };
  for (const auto& expected : cases) {
    colony_record c = empty_colony(0);
    c.metals = 1000.0;
    c.loan_left = expected.loan;
    put_colony(c);
    simulation_step(0.3, false);
    EXPECT_NEAR(game().colony.metals, expected.metals_after, 1e-9) << expected.loan;
    EXPECT_NEAR(game().colony.loan_left, expected.loan_after, 1e-9) << expected.loan;
  }
}

TEST_F(economy_test, empty_treasury_builds_nothing) {
  colony_record c = arms_colony(0);
  c.metals = 0.0;
  c.ship_yards_wanted = 0.5;
  c.armaments_wanted = 0.5;
  c.ship_yards_capacity = 1000.0;
  put_colony(c);
  simulation_step(0.3, false);
  const colony_record& after = game().colony;
  EXPECT_DOUBLE_EQ(after.metals, 0.0);
  EXPECT_DOUBLE_EQ(after.torpedoes, 0.0);
  EXPECT_DOUBLE_EQ(after.fighters, 0.0);
  EXPECT_DOUBLE_EQ(after.housing, 0.0);
}

// Services earn 180 x 7 x 0.3 = 378; welfare takes 30. The 348 left cover 348 / 756 of the
// running costs of armaments (216) and ship yards (540), and both produce in that measure.
TEST_F(economy_test, short_treasury_scales_every_industry_alike) {
  colony_record c = arms_colony(0);
  c.metals = 0.0;
  c.service_wanted = 0.2;
  c.armaments_wanted = 0.4;
  c.ship_yards_wanted = 0.4;
  c.service_capacity = c.armaments_capacity = c.ship_yards_capacity = 1000.0;
  put_colony(c);
  simulation_step(0.3, false);
  const colony_record& after = game().colony;
  EXPECT_DOUBLE_EQ(after.metals, 0.0);
  EXPECT_NEAR(after.torpedoes, 216.0 * 348.0 / 756.0 / 30.0, 1e-9);
  EXPECT_NEAR(after.fighters, 540.0 * 348.0 / 756.0 / 150.0, 1e-9);
}

// 1000 colonists at a tax rate of 20 %: 200 bureaucrats and 800 unemployed cost 28 in welfare
// over 0.1 day, and 20 in taxes are due.
TEST_F(economy_test, taxes_take_what_is_due_or_half_the_treasury) {
  const struct {
    double metals;
    double metals_after;
    double taxes_after;
  } cases[] = {{1000.0, 952.0, 20.0}, {30.0, 1.0, 1.0}};
  for (const auto& expected : cases) {
    colony_record c = empty_colony(0);
    c.colonists = 1000.0;
    c.tax_rate = 20.0;
    c.metals = expected.metals;
    put_colony(c);
    simulation_step(0.1, false);
    EXPECT_NEAR(game().colony.metals, expected.metals_after, 1e-9) << expected.metals;
    EXPECT_NEAR(game().colony.taxes, expected.taxes_after, 1e-9) << expected.metals;
  }
}

TEST_F(economy_test, owners_decide_what_an_update_does) {
  colony_record imperial = empty_colony(0);
  imperial.owner = -3;
  imperial.last_update = 1000;
  put_colony(imperial);
  colony_record unowned = arms_colony(1);
  unowned.owner = -1;
  unowned.last_update = now() - 5 * static_cast<std::int32_t>(day);
  put_colony(unowned);
  colony_record future = arms_colony(2);
  future.last_update = now() + 60;
  put_colony(future);
  const std::string before = read_file("VLColony.DAT");

  const scripted_dice dice({});
  for (int n = 0; n < 3; ++n) update_colony(n, true);

  const colony_record refilled = stored_colony(0);
  EXPECT_DOUBLE_EQ(refilled.torpedoes, 500.0);
  EXPECT_DOUBLE_EQ(refilled.missiles, 1000.0);
  EXPECT_DOUBLE_EQ(refilled.fighters, 1000000.0);
  EXPECT_DOUBLE_EQ(refilled.mercenaries, 90000000.0);
  EXPECT_DOUBLE_EQ(refilled.probes, 1000.0);
  EXPECT_DOUBLE_EQ(refilled.surface_guns, 1000000.0);
  EXPECT_DOUBLE_EQ(refilled.colonists, 7000000000.0);
  EXPECT_EQ(refilled.last_update, 1000) << "nothing else happens to an Imperial world";
  const std::string after = read_file("VLColony.DAT");
  EXPECT_EQ(after.substr(456, 2 * 456), before.substr(456, 2 * 456))
      << "unowned colonies and colonies updated in the future are left as they are";
  EXPECT_EQ(dice.used(), 0U);
}

TEST_F(economy_test, a_second_look_within_the_second_changes_nothing_but_is_stored) {
  colony_record c = arms_colony(3);
  c.last_update = now();
  put_colony(c);
  const std::string before = read_file("VLColony.DAT");
  game().colony.metals = 5.0;
  write_file("VLColony.DAT", before);
  update_colony(3, false);
  EXPECT_DOUBLE_EQ(game().colony.metals, 100000.0);
  EXPECT_EQ(read_file("VLColony.DAT"), before);
}

TEST_F(economy_test, grow_capacity_shares_the_output_by_what_each_industry_lacks) {
  // A work force of 1000. In the last two cases mining lacks 100 places (150) and the ship
  // yards 10 (1000): T = 1150.
  const struct {
    const char* name;
    double mining_wanted;
    double mining_capacity;
    double ship_yards_capacity;
    double service_capacity;
    double output;
    double mining_after;
    double ship_yards_after;
    double service_after;
  } cases[] = {
      // Needs of 0.06 and 0.016 count as 0.1 each (T = 0.2): both get half of 30.
      {"small needs share equally", 0.1, 99.96, 100.0, 99.99, 30.0, 99.96 + 10.0, 100.0,
       99.99 + 9.375},
      {"output below the needs", 0.2, 100.0, 90.0, 200.0, 115.0, 110.0, 91.0, 200.0},
      {"output above the needs", 0.2, 100.0, 90.0, 200.0, 1350.0, 100.0 + 250.0 / 1.5, 101.0,
       200.0},
  };
  for (const auto& k : cases) {
    colony_record& c = game().colony;
    c = colony_record{};
    c.colonists = 1100.0;
    c.bureaucrats = 100.0;
    c.mining_wanted = k.mining_wanted;
    c.ship_yards_wanted = 0.1;
    c.service_wanted = 0.1;
    c.basic_industry_wanted = 0.1;
    c.mining_capacity = k.mining_capacity;
    c.ship_yards_capacity = k.ship_yards_capacity;
    c.service_capacity = k.service_capacity;
    c.basic_industry_capacity = 500.0;
    grow_capacity(k.output);
    EXPECT_NEAR(c.mining_capacity, k.mining_after, 1e-9) << k.name;
    EXPECT_NEAR(c.ship_yards_capacity, k.ship_yards_after, 1e-9) << k.name;
    EXPECT_NEAR(c.service_capacity, k.service_after, 1e-9) << k.name;
    EXPECT_DOUBLE_EQ(c.basic_industry_capacity, 500.0) << k.name << ": no need, no share";
    EXPECT_DOUBLE_EQ(c.refining_capacity, 0.0) << k.name;
  }
}

TEST_F(economy_test, grow_capacity_with_no_need_builds_nothing) {
  colony_record& c = game().colony;
  c.colonists = 1100.0;
  c.bureaucrats = 100.0;
  c.mining_wanted = 0.1;
  c.mining_capacity = 100.0;
  grow_capacity(500.0);
  EXPECT_DOUBLE_EQ(c.mining_capacity, 100.0);
}

}  // namespace
