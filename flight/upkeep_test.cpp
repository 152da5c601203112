/*
 * Checks shield recharging and launcher reloading against tables of cases, each row holding the
 * starting values and the values expected after one call. The shield cases go through the player's
 * combatant and the reload cases through a computer ship's, and the results are read back from the
 * records behind them.
 */
#include "flight/upkeep.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Only the fore shield is described; raised, level and fuel are the state before the step.
struct recharge_case {
  const char* name;
  std::uint8_t raised;
  std::int32_t level;
  std::int32_t fuel;
  std::int16_t barge_hulls;
  std::int32_t level_after;
  std::int32_t fuel_after;
  std::uint8_t raised_after;
};

// GoogleTest finds this by its name and prints a failing row by its case name instead of its raw
// bytes.
void PrintTo(const recharge_case& c, std::ostream* out) { *out << c.name; }

// Shield power 30000 over 3 hulls caps each shield at 10000; a step of one full period.
const recharge_case recharge_cases[] = {
    {"raised_gains_10_and_pays", 1, 0, 10000, 0, 1000, 9500, 1},
    {"lowered_gains_20_for_nothing", 0, 0, 10000, 0, 2000, 10000, 0},
    {"raised_without_fuel_goes_down", 1, 0, 499, 0, 1000, 499, 0},
    {"held_to_the_cap", 0, 9500, 10000, 0, 10000, 10000, 0},
    {"a_towed_barge_spreads_the_power", 0, 5000, 10000, 2, 6000, 10000, 0},
};

class shield_recharge : public ::testing::TestWithParam<recharge_case> {};

TEST_P(shield_recharge, per_period) {
  const recharge_case& c = GetParam();
  space_object object;
  object.elapsed = 100;
  object.fuel = c.fuel;
  ship_record ship;
  ship.hulls = 3;
  ship.shield_power = 30000;
  // A row with barge hulls has the barge engaged, and its hulls share the power: 30000 over 3 + 2
  // hulls lowers the cap to 6000.
  ship.barge_engaged = c.barge_hulls > 0 ? 1 : 0;
  ship.barge_hulls = c.barge_hulls;
  ship.fore_shields = c.raised;
  ship.fore_shield_level = c.level;
  // The aft shield is given a level but is not raised here, so the expected fuel covers the fore
  // shield alone: 1000 after recharging costs 500, which 499 fuel cannot pay.
  ship.aft_shield_level = 10000;
  recharge_shields(player_combatant(object, ship));
  EXPECT_EQ(ship.fore_shield_level, c.level_after);
  EXPECT_EQ(object.fuel, c.fuel_after);
  EXPECT_EQ(ship.fore_shields, c.raised_after);
}

INSTANTIATE_TEST_SUITE_P(upkeep, shield_recharge, ::testing::ValuesIn(recharge_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

struct reload_case {
  const char* name;
  std::int32_t clock;
  std::int32_t elapsed;
  std::int16_t stock;
  // 0, 1 and 2 are missiles held; 254 and 255 stand for launchers that must be passed over
  // unchanged.
  std::array<std::int16_t, 3> launchers;
  std::int32_t clock_after;
  std::int16_t stock_after;
  std::array<std::int16_t, 3> launchers_after;
};

void PrintTo(const reload_case& c, std::ostream* out) { *out << c.name; }

// In the third row 50 + 60 = 110 makes one period and leaves 10, and the missile goes to the last
// launcher, the only one with room. Exactly 100 is not yet above a period, so the second row loads
// nothing.
const reload_case reload_cases[] = {
    {"two_periods_fill_launcher_1", 0, 250, 500, {0, 255, 255}, 50, 498, {2, 255, 255}},
    {"exactly_one_period_waits", 0, 100, 500, {0, 255, 255}, 100, 500, {0, 255, 255}},
    {"full_and_damaged_are_passed", 50, 60, 500, {2, 254, 1}, 10, 499, {2, 254, 2}},
    {"no_stock_no_reload", 0, 300, 0, {0, 0, 0}, 100, 0, {0, 0, 0}},
    {"nowhere_to_put_it", 0, 300, 5, {2, 2, 255}, 100, 5, {2, 2, 255}},
};

class launcher_reload : public ::testing::TestWithParam<reload_case> {};

TEST_P(launcher_reload, one_missile_per_period) {
  const reload_case& c = GetParam();
  space_object object;
  object.elapsed = c.elapsed;
  enemy_record enemy;
  enemy.reload_clock = c.clock;
  enemy.missiles = c.stock;
  enemy.launchers = c.launchers;
  auto_reload(computer_combatant(object, enemy));
  EXPECT_EQ(enemy.reload_clock, c.clock_after);
  EXPECT_EQ(enemy.missiles, c.stock_after);
  EXPECT_EQ(enemy.launchers, c.launchers_after);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which
// limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(upkeep, launcher_reload, ::testing::ValuesIn(reload_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
