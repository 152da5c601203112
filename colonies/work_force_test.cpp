/*
 * Checks on a freshly founded colony how the work force is divided and how the living standard
 * rates the outcome. founded_colony resets the shared game state, founds the colony there and
 * returns a copy, so a test's later changes touch only its own record. The living standard tests
 * rely on workers already placed in that copy.
 */
#include "colonies/work_force.h"

#include <gtest/gtest.h>

#include "colonies/colony_setup.h"
#include "core/game_state.h"

namespace {

// A freshly founded colony on a planet of habitability 50: 5000 colonists, 100 troops, the
// founding shares and capacities, its work force already assigned.
colony_record founded_colony() {
  game() = game_state{};
  game().system.number = 17;
  game().system.planets[3].exists = 1;
  game().system.planets[3].habitability = 50.0;
  new_colony(3, 0);
  return game().colony;
}

TEST(work_force, founded_colony_employs_its_whole_work_force) {
  colony_record c = founded_colony();
  // Bureaucrats take 500 of the 5000 colonists. The shares of the other 4500 add up to 1 and no
  // capacity binds, so assigning again changes nothing.
  assign_work_force(c);
  EXPECT_DOUBLE_EQ(c.bureaucrats, 500.0);
  EXPECT_DOUBLE_EQ(c.construction, 832.5);
  EXPECT_DOUBLE_EQ(c.service, 832.5);
  EXPECT_DOUBLE_EQ(c.refining, 405.0);
  EXPECT_DOUBLE_EQ(c.mining, 810.0);
  EXPECT_DOUBLE_EQ(c.ship_yards, 382.5);
  EXPECT_DOUBLE_EQ(c.armaments, 382.5);
  EXPECT_DOUBLE_EQ(c.basic_industry, 855.0);
  EXPECT_DOUBLE_EQ(c.mining + c.refining + c.basic_industry + c.armaments + c.ship_yards +
                       c.service + c.construction,
                   4500.0);
  EXPECT_DOUBLE_EQ(c.mining_share, 0.18);
  EXPECT_DOUBLE_EQ(c.service_share, 0.185);
  EXPECT_DOUBLE_EQ(c.construction_share, 0.185);
}

TEST(work_force, capped_industries_pass_workers_on_or_leave_them_idle) {
  colony_record c = founded_colony();
  c.colonists = 20000.0;
  c.tax_rate = 20.0;  // bureaucrats 20 %: work force 16000
  assign_work_force(c);
  EXPECT_DOUBLE_EQ(c.bureaucrats, 4000.0);
  // Refining wants 1440 of 500 places; the 940 left over join the 2880 wanting to mine, and
  // the mines take 850.
  EXPECT_DOUBLE_EQ(c.refining, 500.0);
  EXPECT_DOUBLE_EQ(c.mining, 850.0);
  // Ship yards want 1360 of 450; armaments get their own 1360 plus 910 but take 450.
  EXPECT_DOUBLE_EQ(c.ship_yards, 450.0);
  EXPECT_DOUBLE_EQ(c.armaments, 450.0);
  EXPECT_DOUBLE_EQ(c.service, 950.0);
  EXPECT_DOUBLE_EQ(c.basic_industry, 950.0);
  EXPECT_DOUBLE_EQ(c.construction, 2960.0) << "construction has no capacity";
  // Shares are rewritten as workers over work force: 500 of 16000 leaves 0.03125 of the wanted
  // 0.09.
  EXPECT_DOUBLE_EQ(c.refining_share, 500.0 / 16000.0);
  EXPECT_DOUBLE_EQ(c.armaments_share, 450.0 / 16000.0);
}

TEST(work_force, refining_excess_fills_free_mining_places) {
  colony_record c = founded_colony();
  c.refining_capacity = 300.0;  // 105 of the 405 refiners move to the mines
  c.mining_capacity = 2000.0;
  // 82.5 of the 382.5 ship yard workers find no place and raise armaments from 382.5 to 465.
  c.ship_yards_capacity = 300.0;
  c.armaments_capacity = 2000.0;
  assign_work_force(c);
  EXPECT_DOUBLE_EQ(c.mining, 915.0);
  EXPECT_DOUBLE_EQ(c.armaments, 465.0);
}

TEST(work_force, empty_colony_divides_by_the_minimum_work_force) {
  colony_record c = founded_colony();
  c.colonists = 0.0;
  assign_work_force(c);
  EXPECT_DOUBLE_EQ(c.bureaucrats, 0.0);
  // The 0.01 minimum keeps the division defined: 0.0018 / 0.01 gives the share of 0.18 back.
  EXPECT_DOUBLE_EQ(c.mining, 0.18 * 0.01);
  EXPECT_DOUBLE_EQ(c.mining_share, 0.18);
}

TEST(living_standard, weighs_the_industries_against_the_colonists) {
  colony_record c = founded_colony();
  compute_living_standard(c);
  // (648 + 459 + 364.5 + 1082.25 + 420.75 - 100 + 855 + 500 + 832.5) / 5000 + 50 x 0.005
  EXPECT_NEAR(c.living_standard, 1.0124 + 0.25, 1e-12);

  c.tax_rate = 30.0;
  c.draft_rate = 10.0;
  // No new assignment follows the tax change, so the industries still give 1.0124; the other terms
  // fall from 0.25 to 0.1.
  compute_living_standard(c);
  EXPECT_NEAR(c.living_standard, 1.0124 + 0.2 - 0.1, 1e-12);
}

TEST(living_standard, is_zero_below_one_colonist_and_never_negative) {
  colony_record c = founded_colony();
  assign_work_force(c);
  // A call that returned without writing the field would leave this 3.0 behind.
  c.living_standard = 3.0;
  c.mercenaries = 1e9;
  compute_living_standard(c);
  EXPECT_EQ(c.living_standard, 0.0);

  c.mercenaries = 0.0;
  // The placed workers stay in the record, so dividing them by 0.5 would give over 10000; the 0
  // has to come from the one-colonist limit.
  c.colonists = 0.5;
  c.living_standard = 3.0;
  compute_living_standard(c);
  EXPECT_EQ(c.living_standard, 0.0);
}

}  // namespace
