/*
 * Checks the computer ships with scripted dice, so that creation, choice of target and replacement
 * give exact numbers. The fixture empties the object table and puts the player's ship into its own
 * entry; the tests then place enemies or create them and call computer_ships_act for each tick.
 * Nothing moves between ticks, so positions change only where a test sets them. The order of the
 * faces must match the order of the rolls in the code, and an extra roll there shifts all later
 * ones.
 */
#include "flight/enemies.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "flight/combat_test_fixture.h"
#include "tests/support/dice.h"

namespace {

class computer_ships : public combat_fixture {
 protected:
  // The cast takes only the space_object part of the ship record, which is what a table entry
  // holds.
  computer_ships() {
    for (space_object& o : flight().objects) o.free = 1;
    flight().own_slot = own;
    own_object() = static_cast<const space_object&>(game().roster.ship);
  }
  // The player's ship dx, dy from computer ship 0 at (40000, 40000).
  void player_at(std::int32_t dx, std::int32_t dy) {
    own_object().x = 40000 + dx;
    own_object().y = 40000 + dy;
  }
};

TEST_F(computer_ships, creation_follows_the_dice_and_the_players_ship) {
  game().roster.ship.hulls = 10;
  game().roster.ship.shield_power = 1000;
  // In order: number 200 + 100 = 300, hulls 5 + 5 + 5 = 15, star 11, warp 900 + 500 = 1400,
  // destination (3 - 1) * 100 and (4 - 1) * 100, exit corner 2, shield rating 2 and two launchers.
  // An Imperial ship makes no second warp roll, hence 11 in all.
  scripted_dice dice({face(200), face(5), face(5), face(5), face(11), face(900), face(3), face(4),
                      face(2), face(2), face(2)});
  create_computer_ship(0, 0);
  const space_object& o = object(0);
  const enemy_record& e = computer_ship(0);
  EXPECT_EQ(o.owner, 300);
  EXPECT_EQ(e.hulls, 15);
  EXPECT_EQ(o.x, 1000);
  EXPECT_EQ(o.system, no_system);
  EXPECT_EQ(o.max_warp, 1400);
  EXPECT_EQ(o.max_turn, 105);
  EXPECT_EQ(o.acceleration, 350);
  EXPECT_EQ(o.engine_power, 21000);
  EXPECT_EQ(o.nav_target_x, 200);
  EXPECT_EQ(o.nav_target_y, 300);
  EXPECT_EQ(o.nav_lock, 1);
  EXPECT_EQ(o.object_count, 2);
  EXPECT_EQ(e.fore_shield_level, 200);
  EXPECT_EQ(e.shield_power, 3000);
  EXPECT_EQ(e.hull_points, 1500);
  EXPECT_EQ(e.launchers, (std::array<std::int16_t, 3>{0, 0, 255}));
  EXPECT_EQ(e.tubes, (std::array<std::int16_t, 4>{0, 255, 255, 255}));
  EXPECT_EQ(dice.used(), 11u);
}

TEST_F(computer_ships, a_skree_ship_is_faster) {
  // The zeros stand at the hull and star rolls, whose results are not checked here. The warp is
  // 100 + 500 plus the additional Skree roll of 600.
  scripted_dice dice({face(850), 0, 0, 0, 0, face(100), face(600)});
  create_computer_ship(0, 0);
  EXPECT_EQ(object(0).owner, 950);
  EXPECT_EQ(object(0).max_warp, 1200);
  EXPECT_EQ(computer_ship_kind(950), "Skree ship 950");
  EXPECT_EQ(computer_ship_kind(899), "Imperial ship 899");
}

TEST_F(computer_ships, a_one_hull_player_meets_three_hull_ships) {
  game().roster.ship.hulls = 1;
  // Half of one hull rounds down to dice without sides, so the result is 3 whatever the seed.
  seeded_dice dice(7);
  create_computer_ship(0, 0);
  EXPECT_EQ(computer_ship(0).hulls, 3);
}

TEST_F(computer_ships, at_the_start_they_take_the_first_entries_with_numbers_of_their_own) {
  settings().computer_enemies = 5;
  flight().own_slot = no_own_slot;
  // The fixture has put the player's ship into an entry, and an entry in use would be skipped, so
  // the table is emptied again.
  for (space_object& o : flight().objects) o.free = 1;
  // With an empty script each number roll gives 101, so every ship after the first uses up its
  // draws and takes the lowest free number.
  scripted_dice dice({});
  create_computer_ships();
  std::set<int> numbers;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(computer_ship_at(i), i);
    numbers.insert(object(i).owner);
  }
  EXPECT_EQ(numbers.size(), 5u) << "a fixed die cannot make two ships share a number";
  EXPECT_EQ(object(5).free, 1);
  create_computer_ship(1, 0);
  EXPECT_EQ(computer_ship(1).object_slot, 1) << "an entry in use is left alone";
}

// dx is used on both axes, so the straight distance is about 1.414 times as long.
struct engage_case {
  const char* name;
  std::int16_t number;
  std::int32_t dx;
  bool torpedo;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const engage_case& c, std::ostream* out) { *out << c.name; }

// The distances lie on both sides of the near ranges, 2500 and 3900; the 3900 case shows that the
// limit itself still counts as near.
const engage_case engage_cases[] = {
    {"imperial_2000_torpedo", 300, 2000, true}, {"imperial_3000_missiles", 300, 3000, false},
    {"skree_3000_torpedo", 950, 3000, true},    {"skree_3900_torpedo", 950, 3900, true},
    {"skree_4000_missiles", 950, 4000, false},
};

class engaging : public computer_ships, public ::testing::WithParamInterface<engage_case> {};

TEST_P(engaging, torpedo_close_in_missiles_further_out) {
  const engage_case& c = GetParam();
  settings().computer_enemies = 1;
  enemy_record& e = place_enemy(0, 0, c.number, 40000, 40000);
  e.launchers[0] = 1;
  player_at(c.dx, c.dx);
  // A 5 is the lowest roll that picks the player rather than the nearest sensed object.
  scripted_dice dice({face(5), face(5), 0, 0, 0, 0, 0, 0, 0, 0});
  computer_ships_act();
  EXPECT_EQ(e.tubes[0], c.torpedo ? 1 : 0);
  EXPECT_EQ(e.launchers[0], c.torpedo ? 1 : 0);
  // Sensing goes by straight distance: 3000 on both axes is 4242 and raises the shields, 3900 is
  // 5514 and does not. The ship engages the player even so.
  EXPECT_EQ(e.fore_shields, c.dx * 1414 / 1000 < 5100 ? 1 : 0);
  computer_ships_act();
  EXPECT_EQ(e.tubes[0], 0);
  // The second tick fires; a torpedo reaches 40 light years in straight distance.
  const bool reaches = c.torpedo && c.dx * 1414 / 1000 <= 4000;
  EXPECT_EQ(game().roster.ship.hull_points < 300, reaches);
}

INSTANTIATE_TEST_SUITE_P(computer_ships, engaging, ::testing::ValuesIn(engage_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(computer_ships, the_fuller_last_launcher_fires_first) {
  settings().computer_enemies = 1;
  enemy_record& e = place_enemy(0, 0, 300, 40000, 40000);
  // Launcher 2 goes first because of its position, not its load. Launcher 0 keeps its missile, as
  // one turn fires one launcher.
  e.launchers = {1, 255, 2};
  player_at(5000, 0);
  scripted_dice dice({face(5)});
  computer_ships_act();
  EXPECT_EQ(e.launchers, (std::array<std::int16_t, 3>{1, 255, 0}));
  const space_object& missile = object(1);
  EXPECT_EQ(missile.object_type, missile_object);
  EXPECT_EQ(missile.object_count, 2);
  EXPECT_EQ(missile.target_id, game().current_slot);
}

TEST_F(computer_ships, a_player_inside_a_system_is_out_of_reach) {
  settings().computer_enemies = 1;
  enemy_record& e = place_enemy(0, 0, 300, 40000, 40000);
  e.launchers[0] = 2;
  // In a system the player is no target for engage, so the ship can only try missiles at what it
  // senses.
  own_object().system = 0;
  player_at(1000, 1000);
  scripted_dice dice({});
  computer_ships_act();
  computer_ships_act();
  EXPECT_EQ(e.tubes[0], 0) << "no torpedo for a player in a system";
  EXPECT_EQ(e.launchers[0], 2) << "a missile cannot reach into a system";
  EXPECT_EQ(e.fore_shields, 1) << "raw coordinates are sensed whatever the frame";
}

TEST_F(computer_ships, a_ship_heads_for_its_corner_and_is_replaced_there) {
  settings().computer_enemies = 1;
  flight().own_slot = no_own_slot;
  place_enemy(0, 0, 300, 40000, 40000);
  object(0).nav_lock = 0;
  object(0).object_count = 3;
  scripted_dice dice({});
  computer_ships_act();
  EXPECT_EQ(object(0).nav_lock, 1);
  EXPECT_EQ(object(0).nav_target_x, 99900);
  EXPECT_EQ(object(0).nav_target_y, 99900);
  // Arrival is set up by hand: the ship stands on its corner with the lock off, which is the state
  // that head_for_corner answers with a replacement.
  object(0).x = 99900;
  object(0).y = 99900;
  object(0).nav_lock = 0;
  const std::int32_t old_uid = object(0).object_uid;
  computer_ships_act();
  EXPECT_EQ(object(0).free, 0);
  EXPECT_NE(object(0).object_uid, old_uid);
  EXPECT_EQ(object(0).owner, 101);
}

TEST_F(computer_ships, lookups_by_number_and_by_entry) {
  place_enemy(0, 0, 300, 40000, 40000);
  place_enemy(1, 1, 950, 40000, 40000);
  EXPECT_EQ(find_computer_ship(950), 1);
  EXPECT_EQ(find_computer_ship(1000), computer_ship_count());
  EXPECT_EQ(computer_ship_at(1), 1);
  EXPECT_EQ(computer_ship_at(own), computer_ship_count());
  // The record of ship 1 still names entry 1, but the owner there is now a player's number.
  object(1) = own_object();
  EXPECT_EQ(computer_ship_at(1), computer_ship_count()) << "the player took the dead ship's entry";
  // A negative slot must be turned down before the table is indexed.
  computer_ship(0).object_slot = -3;
  EXPECT_FALSE(computer_ship_alive(0));
}

}  // namespace
