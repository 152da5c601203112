/*
 * Fires torpedoes, lasers and missiles in a small fixture world and checks what is left: hull
 * points, the free flag of table entries and the rows of the message window. Each test places its
 * targets, calls one strike function directly and reads the result, so no movement step runs.
 * Coordinates count 100 units to the light year, and the placements are relative to the player at
 * (50000, 50000).
 */
#include "flight/hits.h"

#include <gtest/gtest.h>

#include "core/data_files.h"
#include "flight/combat_test_fixture.h"
#include "tests/support/dice.h"

namespace {

// Adds room for four computer ships and a way to place missiles and probes to the combat fixture.
class hits : public combat_fixture {
 protected:
  hits() { settings().computer_enemies = 4; }

  // A missile or probe of owner in entry slot at (x, y) of system.
  space_object& place_small(int slot, std::int16_t type, std::int16_t owner, std::int32_t x,
                            std::int32_t y, std::int16_t system, std::int16_t count = 1) {
    // The entry is wiped first, so a slot used earlier in the same test is in use again and
    // carries nothing over.
    space_object& o = object(slot);
    o = space_object{};
    o.object_type = type;
    o.owner = owner;
    o.x = x;
    o.y = y;
    o.system = system;
    o.object_count = count;
    // The uid follows from the slot, 701 for slot 1, so small objects in different slots stay
    // distinct when a missile looks up its target_uid.
    o.object_uid = 700 + slot;
    return o;
  }
};

// Ship 301 is 3900 units away, inside the reach of 4000, and ship 303 at 4100 is outside. Ship 302
// lies 3000 across and 700 down, about 13 degrees off and beyond the strike width of 10. Row 0
// names 301 because it is the last one hit in table order.
TEST_F(hits, a_torpedo_hits_everything_along_its_heading_within_40_light_years) {
  place_enemy(0, 0, 300, 51000, 50000);
  place_enemy(1, 1, 301, 53900, 50000);
  place_enemy(2, 2, 302, 53000, 50700);
  place_enemy(3, 3, 303, 54100, 50000);
  scripted_dice dice({});
  torpedo_strike(own_object(), 90);
  EXPECT_EQ(computer_ship(0).hull_points, 300 - 204);
  EXPECT_EQ(computer_ship(1).hull_points, 300 - 204);
  EXPECT_EQ(computer_ship(1).tubes[0], 254) << "204 points through the hull always hit a slot";
  EXPECT_EQ(computer_ship(2).hull_points, 300) << "13 degrees off the heading";
  EXPECT_EQ(computer_ship(3).hull_points, 300) << "41 light years away";
  EXPECT_EQ(messages()[0], "Your torpedo hits ship 301!");
}

// The replacement takes the same table entry, so free stays 0 and only the changed uid shows that
// it is another ship. Reading the roster again proves that the kill was written and not just
// counted in memory.
TEST_F(hits, a_computer_ship_the_player_destroys_is_replaced_and_counted) {
  place_enemy(0, 0, 300, 51000, 50000, 1);
  const std::int32_t old_uid = object(0).object_uid;
  scripted_dice dice({});
  torpedo_strike(own_object(), 90);
  EXPECT_EQ(messages()[0], "Your torpedo hits ship 300!");
  EXPECT_EQ(messages()[2], ">> You have destroyed the ship! <<");
  EXPECT_EQ(game().roster.kills, 1);
  EXPECT_EQ(object(0).free, 0);
  EXPECT_NE(object(0).object_uid, old_uid);
  EXPECT_EQ(computer_ship_at(0), 0);
  load_roster();
  EXPECT_EQ(game().roster.kills, 1) << "the kill is stored";
}

// The firer stands 1000 units west of the player and 2000 west of ship 301, so one strike reaches
// both. A dead ship has no entry, which computer_ship_at reports as the ship count.
TEST_F(hits, a_computer_ship_destroyed_by_another_stays_dead) {
  place_enemy(0, 0, 300, 49000, 50000);
  place_enemy(1, 1, 301, 51000, 50000, 1);
  scripted_dice dice({});
  torpedo_strike(object(0), 90);
  EXPECT_EQ(object(1).free, 1);
  EXPECT_EQ(computer_ship_at(1), computer_ship_count());
  EXPECT_LT(game().roster.ship.hull_points, 300) << "the player in the line of fire is hit";
  EXPECT_STREQ(messages()[0].c_str(), "\a>> Torpedo hit from ship 300! <<");
}

// 100000 / 4 is 25000, the same as the fixed value below 4, and 100000 / 4001 is cut down to 24.
TEST_F(hits, laser_damage_falls_with_distance) {
  EXPECT_EQ(laser_damage(3), 25000);
  EXPECT_EQ(laser_damage(4), 25000);
  EXPECT_EQ(laser_damage(4000), 25);
  EXPECT_EQ(laser_damage(4001), 24);
}

// One unit of distance decides: 25 points at 4000 destroy a small object, 24 points at 4001 do
// not.
TEST_F(hits, a_laser_destroys_a_missile_at_4000_units_but_not_at_4001) {
  own_object().system = 0;
  place_small(0, missile_object, 300, 54000, 50000, 0);
  laser_strike(own_object(), 90);
  EXPECT_EQ(object(0).free, 1);
  EXPECT_EQ(messages()[0], "Your laser hits missile 300!");
  place_small(0, probe_object, 300, 54001, 50000, 0);
  laser_strike(own_object(), 90);
  EXPECT_EQ(object(0).free, 0);
  EXPECT_EQ(messages()[0], "Your laser hits probe 300,");
  EXPECT_EQ(messages()[1], "but is too weak to destroy it.");
}

// Heading 0 points towards smaller y. Ship 301 is 5000 units away and takes 100000 / 5000 = 20
// points; ship 302 is closer still, but is not moved into the firer's system.
TEST_F(hits, a_laser_hits_only_the_nearest_in_its_system) {
  own_object().system = 0;
  enemy_record& far = place_enemy(0, 0, 300, 50000, 40000);
  enemy_record& near = place_enemy(1, 1, 301, 50000, 45000);
  enemy_record& other_system = place_enemy(2, 2, 302, 50000, 48000);
  object(0).system = 0;
  object(1).system = 0;
  scripted_dice dice({});
  laser_strike(own_object(), 0);
  EXPECT_EQ(far.hull_points, 300);
  EXPECT_EQ(near.hull_points, 300 - 20);
  EXPECT_EQ(other_system.hull_points, 300);
}

// missile_hit does not free the missile, which is the movement step's task, so the same entry can
// strike a second time as a pair.
TEST_F(hits, a_single_missile_and_a_pair) {
  own_object().object_uid = 42;
  space_object& missile = place_small(0, missile_object, 300, 50000, 50000, no_system);
  missile.target_uid = 42;
  missile.course = 180;
  scripted_dice dice({face(10), face(20), face(1)});
  missile_hit(missile);
  EXPECT_EQ(game().roster.ship.hull_points, 300 - 55);
  EXPECT_EQ(messages()[0], "\a>> Missile hit from ship 300! <<");
  missile.object_count = 2;
  missile_hit(missile);
  EXPECT_EQ(game().roster.ship.hull_points, 300 - 55 - 54);
}

TEST_F(hits, a_missile_whose_target_is_gone_does_nothing) {
  space_object& missile = place_small(0, missile_object, 300, 50000, 50000, no_system);
  missile.target_uid = 12345;
  missile_hit(missile);
  EXPECT_EQ(game().roster.ship.hull_points, 300);
}

// The player is put inside a star system, out of the torpedo's way, so the message rows hold just
// the loss of the pair.
TEST_F(hits, the_owner_of_a_lost_pair_reads_who_destroyed_it) {
  own_object().system = 0;
  place_enemy(0, 0, 300, 49000, 50000);
  place_small(1, missile_object, 0, 51000, 50000, no_system, 2);
  scripted_dice dice({});
  torpedo_strike(object(0), 90);
  EXPECT_EQ(object(1).free, 1);
  EXPECT_EQ(messages()[0], "\a>> A pair of your missiles were <<");
  EXPECT_EQ(messages()[1], ">> destroyed by a torpedo from  <<");
  EXPECT_EQ(messages()[2], ">> ship 300!                    <<");
}

// The attacker is a copy outside the table; its target_uid leads back to the probe in entry 1, and
// the number in the message comes from its owner field.
TEST_F(hits, a_probe_owner_reads_its_loss) {
  place_small(1, probe_object, 0, 50000, 50000, no_system);
  space_object missile = object(1);
  missile.owner = 950;
  missile.target_uid = object(1).object_uid;
  missile_hit(missile);
  EXPECT_EQ(object(1).free, 1);
  EXPECT_EQ(messages()[0], "\a>> Your probe was destroyed by <<");
  EXPECT_EQ(messages()[1], ">> a missile from ship 950!    <<");
}

}  // namespace
