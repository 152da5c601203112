/*
 * Checks the damage rules at their boundaries. Two parameterized suites cover the shield split and
 * the weapon roll on bare records, while the fixture tests run barge and whole-ship hits against
 * the shared game state and read the message window back. Where a result depends on chance,
 * scripted_dice supplies the faces, so each list must follow the order in which the code draws
 * them.
 */
#include "flight/damage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "flight/combat_test_fixture.h"
#include "tests/support/dice.h"

namespace {

// One hit and its outcome: the first fields set up ship and shot, hull and to_barge are the damage
// expected to get through, and the last two are the shield levels expected afterwards.
struct shield_case {
  const char* name;
  int course;
  int direction;
  std::int32_t damage;
  std::uint8_t fore_raised;
  std::int32_t fore_level;
  std::uint8_t aft_raised;
  std::int32_t aft_level;
  bool barge;
  std::int32_t hull;
  std::int32_t to_barge;
  std::int32_t fore_after;
  std::int32_t aft_after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const shield_case& c, std::ostream* out) { *out << c.name; }

// The relative_ cases sit on both sides of each limit, 74/75, 105/106, 254/255 and 285/286, where
// the angle is course minus direction. Only one shield is raised in most of them, so the levels
// show which side was struck: at 105 half of 10 drains the fore shield by 500, at 106 it is
// untouched.
const shield_case shield_cases[] = {
    {"against_course_aft_takes_30", 0, 180, 100, 0, 0, 1, 3000, false, 70, 0, 0, 0},
    {"against_course_to_barge", 0, 180, 100, 0, 0, 1, 3000, true, 0, 70, 0, 0},
    {"along_course_fore_takes_30", 0, 0, 100, 1, 3000, 1, 3000, false, 70, 0, 0, 3000},
    {"beam_101_halved_each_takes_50", 0, 90, 101, 1, 10000, 1, 10000, false, 0, 0, 5000, 5000},
    {"beam_both_lowered", 0, 270, 101, 0, 5000, 0, 5000, false, 100, 0, 5000, 5000},
    {"lowered_fore_passes_all", 0, 0, 40, 0, 5000, 1, 5000, false, 40, 0, 5000, 5000},
    {"lowered_aft_to_barge", 0, 180, 40, 1, 5000, 0, 5000, true, 0, 40, 5000, 5000},
    {"fore_holds_it", 0, 0, 40, 1, 5000, 1, 5000, false, 0, 0, 1000, 5000},
    {"relative_74_is_fore", 100, 26, 10, 0, 0, 0, 0, false, 10, 0, 0, 0},
    {"relative_75_is_both", 100, 25, 10, 0, 0, 0, 0, false, 10, 0, 0, 0},
    {"relative_105_is_both", 200, 95, 10, 1, 5000, 0, 0, false, 5, 0, 4500, 0},
    {"relative_106_is_aft", 200, 94, 10, 1, 5000, 0, 0, false, 10, 0, 5000, 0},
    {"relative_254_is_aft", 300, 46, 10, 0, 0, 1, 5000, false, 0, 0, 0, 4000},
    {"relative_255_is_both", 300, 45, 10, 0, 0, 1, 5000, false, 5, 0, 0, 4500},
    {"relative_285_is_both", 300, 15, 10, 1, 5000, 0, 0, false, 5, 0, 4500, 0},
    {"relative_286_is_fore", 300, 14, 10, 1, 5000, 0, 0, false, 0, 0, 4000, 0},
};

class shield_rules : public ::testing::TestWithParam<shield_case> {};

// The levels are read from the ship record, which also proves that draining a shield through the
// combatant reaches its owner.
TEST_P(shield_rules, split_the_hit) {
  const shield_case& c = GetParam();
  space_object object;
  object.course = static_cast<std::int16_t>(c.course);
  ship_record ship;
  ship.fore_shields = c.fore_raised;
  ship.fore_shield_level = c.fore_level;
  ship.aft_shields = c.aft_raised;
  ship.aft_shield_level = c.aft_level;
  ship.barge_engaged = c.barge ? 1 : 0;
  const passed_damage passed =
      through_shields(player_combatant(object, ship), c.direction, c.damage);
  EXPECT_EQ(passed.hull, c.hull);
  EXPECT_EQ(passed.barge, c.to_barge);
  EXPECT_EQ(ship.fore_shield_level, c.fore_after);
  EXPECT_EQ(ship.aft_shield_level, c.aft_after);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which is why the case names are written that way.
INSTANTIATE_TEST_SUITE_P(hits, shield_rules, ::testing::ValuesIn(shield_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// draws holds the faces in the order used: the percent roll, then 1 for a tube or 2 for a
// launcher, then the slot. The arrays are the slots expected afterwards.
struct weapon_roll_case {
  const char* name;
  std::int32_t hull_damage;
  std::vector<int> draws;
  std::array<std::int16_t, 4> tubes;
  std::array<std::int16_t, 3> launchers;
};

void PrintTo(const weapon_roll_case& c, std::ostream* out) { *out << c.name; }

// Damage 25 sets the limit at 100, which no percent roll exceeds; damage 26 sets it at 99, so only
// a 100 gets through; damage 125 sets it at 0, so even a 1 does. In the last case the roll picks
// tube 3, which holds 255 for not fitted and keeps it.
const weapon_roll_case weapon_roll_cases[] = {
    {"no_hull_damage_no_roll", 0, {face(100)}, {0, 255, 255, 255}, {0, 255, 255}},
    {"damage_25_never", 25, {face(100), face(1), face(1)}, {0, 255, 255, 255}, {0, 255, 255}},
    {"damage_26_on_a_hundred",
     26,
     {face(100), face(1), face(1)},
     {254, 255, 255, 255},
     {0, 255, 255}},
    {"damage_26_misses_on_99", 26, {face(99), face(1), face(1)}, {0, 255, 255, 255}, {0, 255, 255}},
    {"damage_125_always_launcher_1",
     125,
     {face(1), face(2), face(1)},
     {0, 255, 255, 255},
     {254, 255, 255}},
    {"not_fitted_stays", 125, {face(1), face(1), face(3)}, {0, 255, 255, 255}, {0, 255, 255}},
};

class weapon_rolls : public ::testing::TestWithParam<weapon_roll_case> {};

TEST_P(weapon_rolls, knock_out_a_slot) {
  const weapon_roll_case& c = GetParam();
  // Has to exist before the roll, since it replaces the dice for the code under test.
  scripted_dice dice(c.draws);
  space_object object;
  ship_record ship;
  // Only the first tube and the first launcher are fitted, so a knocked-out slot shows as 254 in
  // one of those two places.
  ship.torpedo_tubes = {0, 255, 255, 255};
  ship.missile_launchers = {0, 255, 255};
  roll_weapon_damage(player_combatant(object, ship), c.hull_damage);
  EXPECT_EQ(ship.torpedo_tubes, c.tubes);
  EXPECT_EQ(ship.missile_launchers, c.launchers);
}

INSTANTIATE_TEST_SUITE_P(hits, weapon_rolls, ::testing::ValuesIn(weapon_roll_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

using barge_damage = combat_fixture;

TEST_F(barge_damage, takes_quarters_and_bays_and_passes_the_rest) {
  ship_record ship;
  ship.barge_engaged = 1;
  ship.barge_crew_quarters = 3;
  ship.barge_fighter_bays = 2;
  ship.barge_mercenaries = 6000;
  ship.barge_fighters = 200;
  // Three quarters cost 45 and one bay 45, which leaves 10, too little for the second bay.
  EXPECT_EQ(barge_takes(ship, 100), 10);
  EXPECT_EQ(ship.barge_crew_quarters, 0);
  EXPECT_EQ(ship.barge_fighter_bays, 1);
  EXPECT_EQ(ship.barge_hulls, 1);
  // No quarters are left to house the 6000 mercenaries, and the one remaining bay caps the 200
  // fighters at 100.
  EXPECT_EQ(ship.barge_mercenaries, 0);
  EXPECT_EQ(ship.barge_fighters, 100);
  EXPECT_EQ(messages()[2], "\aAssault Barge Hit!");
  EXPECT_EQ(messages()[3], "  Crew Bays Destroyed   : 3");
  EXPECT_EQ(messages()[4], "  Fighter Bays Destroyed: 1");
}

TEST_F(barge_damage, a_barge_without_bays_is_gone) {
  ship_record ship;
  ship.barge_engaged = 1;
  ship.barge_crew_quarters = 1;
  // The only quarter costs 15 of the 20. With no bays either, the barge needs no hulls, which
  // counts as destroyed and ends the tow.
  EXPECT_EQ(barge_takes(ship, 20), 5);
  EXPECT_EQ(ship.barge_engaged, 0);
  EXPECT_EQ(messages()[3], "  Completely Destroyed!");
}

using ship_damage = combat_fixture;

TEST_F(ship_damage, a_player_brought_to_zero_leaves_the_table_and_names_the_killer) {
  // A 100 passes the weapon roll for any hull damage above 25; the two ones then pick the first
  // tube. The roll is made even though the ship is already at 0 hull points.
  scripted_dice dice({face(100), face(1), face(1)});
  damage_player_ship(0, 400, "Skree ship 950");
  EXPECT_EQ(game().roster.ship.hull_points, 0);
  EXPECT_EQ(own_object().free, 1);
  EXPECT_STREQ(game().killer_name, "Skree ship 950");
  EXPECT_EQ(game().roster.ship.torpedo_tubes[0], 254);
}

TEST_F(ship_damage, a_computer_ship_loses_both_excesses_of_a_beam_hit) {
  scripted_dice dice({face(1)});
  enemy_record& e = place_enemy(0, 0, 300, 1000, 1000);
  e.fore_shields = 1;
  e.aft_shields = 1;
  e.fore_shield_level = 3000;
  e.aft_shield_level = 3000;
  // Each side takes 100 and stops 30, so 70 from each reach the hull: 300 - 140 = 160. The second
  // hit meets empty shields and destroys the ship.
  EXPECT_FALSE(damage_computer_ship(90, 200, e));
  EXPECT_EQ(e.hull_points, 160);
  EXPECT_EQ(e.fore_shield_level, 0);
  EXPECT_EQ(e.aft_shield_level, 0);
  EXPECT_TRUE(damage_computer_ship(90, 400, e));
  EXPECT_EQ(e.hull_points, 0);
  EXPECT_EQ(object(0).free, 1);
}

TEST_F(ship_damage, a_stored_slot_outside_the_table_is_no_ship) {
  enemy_record e;
  // An index past the object table must be refused before it is used, leaving the record
  // untouched.
  e.object_slot = 400;
  e.hull_points = 100;
  EXPECT_FALSE(damage_computer_ship(0, 500, e));
  EXPECT_EQ(e.hull_points, 100);
}

TEST_F(ship_damage, a_surface_gun_names_itself) {
  game().roster.ship.hull_points = 10;
  // The first face is the shot's direction, the next two are the damage dice.
  scripted_dice dice({face(90), face(75), face(75)});
  surface_gun_hit();
  EXPECT_EQ(messages()[0], "\a>> Surface gun hit!! <<");
  EXPECT_STREQ(game().killer_name, "a surface gun");
}

}  // namespace
