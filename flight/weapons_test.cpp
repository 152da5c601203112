/*
 * Runs the weapon and probe commands against a prepared flight state and checks what the player
 * sees, what the ship pays and what enters the object list. The fixture stocks the ship, writes
 * the command words and calls the handler directly. Refusals come from one table whose rows must
 * leave stock, fuel and objects as they were; the later tests follow loading, launching, range and
 * target words.
 */
#include "flight/weapons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "flight/combat_test_fixture.h"
#include "flight/missiles.h"
#include "flight/probes.h"
#include "tests/support/dice.h"

namespace {

class weapons : public combat_fixture {
 protected:
  weapons() {
    ship_record& ship = game().roster.ship;
    ship.torpedoes = 10;
    ship.missiles = 10;
    ship.probes = 2;
  }

  // Blanks every word first, so a short command such as LAS 90 cannot pick up one left by a longer
  // command. strcpy checks no length, so the words must fit.
  void type(const std::vector<const char*>& words) {
    for (auto& word : flight().command.words) word[0] = '\0';
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::strcpy(flight().command.words[i], words[i]);
    }
  }
  void run(void (*handler)(), const std::vector<const char*>& words) {
    type(words);
    handler();
  }
  ship_record& ship() { return game().roster.ship; }
};

// One command to be refused and the state it meets. stock goes to torpedoes, missiles and probes
// alike, tube and launcher to the first of each; 254 there draws the damaged answer.
struct refusal_case {
  const char* name;
  void (*handler)();
  std::vector<const char*> words;
  bool in_system;
  std::int32_t fuel;
  std::int16_t tube;
  std::int16_t launcher;
  std::int16_t stock;
  const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// refusal_case.
void PrintTo(const refusal_case& c, std::ostream* out) { *out << c.name; }

// Fuel rows sit one unit under the price: 9999 against a torpedo's 10000, 4999 against the 5000 of
// a missile or probe. With 4999 even a loaded pair launches nothing, whereas 7000 would send one.
const refusal_case refusal_cases[] = {
    {"unknown_weapon",
     load_command,
     {"LOA", "X", "1"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Unknown weapon type <<"},
    {"tube_5",
     load_command,
     {"LOA", "T", "5"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Invalid tube number <<"},
    {"launcher_0",
     load_command,
     {"LOA", "M", "0"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Invalid launcher number <<"},
    {"no_torpedoes",
     load_command,
     {"LOA", "T", "1"},
     false,
     50000,
     0,
     0,
     0,
     "\a>> Not enough torpedos <<"},
    {"no_missiles",
     load_command,
     {"LOA", "M", "A"},
     false,
     50000,
     0,
     0,
     0,
     "\a>> Not enough missiles <<"},
    {"torpedo_in_a_system",
     torpedo_command,
     {"TOR", "1", "90"},
     true,
     50000,
     1,
     0,
     5,
     "\a>> Must be in hyperspace <<"},
    {"tube_not_fitted",
     torpedo_command,
     {"TOR", "2", "90"},
     false,
     50000,
     1,
     0,
     5,
     "\a>> Invalid tube number <<"},
    {"tube_empty",
     torpedo_command,
     {"TOR", "1", "90"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Tube 1 is not loaded <<"},
    {"tube_damaged",
     torpedo_command,
     {"TOR", "1", "90"},
     false,
     50000,
     254,
     0,
     5,
     "\a>> Tube 1 is damaged <<"},
    {"torpedo_heading_360",
     torpedo_command,
     {"TOR", "1", "360"},
     false,
     50000,
     1,
     0,
     5,
     "\a>> Bad heading value <<"},
    {"torpedo_fuel",
     torpedo_command,
     {"TOR", "1", "90"},
     false,
     9999,
     1,
     0,
     5,
     "\a>> Not enough fuel <<"},
    {"launcher_4",
     missile_command,
     {"MIS", "4", "300"},
     false,
     50000,
     0,
     1,
     5,
     "\a>> Invalid launcher number <<"},
    {"bad_target",
     missile_command,
     {"MIS", "1", "Z"},
     false,
     50000,
     0,
     1,
     5,
     "\a>> Bad target value <<"},
    {"launcher_empty",
     missile_command,
     {"MIS", "1", "300"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Launcher 1 is not loaded <<"},
    {"launcher_damaged",
     missile_command,
     {"MIS", "1", "300"},
     false,
     50000,
     0,
     254,
     5,
     "\a>> Launcher 1 is damaged <<"},
    {"missile_fuel",
     missile_command,
     {"MIS", "1", "300"},
     false,
     4999,
     0,
     2,
     5,
     "\a>> Not enough fuel <<"},
    {"no_target_in_range",
     missile_command,
     {"MIS", "1", "301"},
     false,
     50000,
     0,
     1,
     5,
     "\a>> Bad target value <<"},
    {"laser_in_space",
     laser_command,
     {"LAS", "90"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Must be in normal space <<"},
    {"laser_fuel", laser_command, {"LAS", "90"}, true, 9999, 0, 0, 5, "\a>> Not enough fuel <<"},
    {"probe_star_1000",
     probe_command,
     {"PRO", "1000"},
     false,
     50000,
     0,
     0,
     5,
     "\a>> Bad star number <<"},
    {"probe_fuel", probe_command, {"PRO", "5"}, false, 4999, 0, 0, 5, "\a>> Not enough fuel <<"},
    {"no_probes", probe_command, {"PRO", "5"}, false, 50000, 0, 0, 0, "\a>> No probes left <<"},
};

class weapon_refusals : public weapons, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(weapon_refusals, change_nothing) {
  const refusal_case& c = GetParam();
  // Ship 300 is within missile reach and ship 301, 310 light years off, is beyond it, which the
  // no_target_in_range row needs.
  place_enemy(0, 0, 300, 60000, 50000);
  place_enemy(1, 1, 301, 81000, 50000);
  own_object().system = c.in_system ? 0 : no_system;
  own_object().fuel = c.fuel;
  ship().torpedo_tubes[0] = c.tube;
  ship().missile_launchers[0] = c.launcher;
  ship().torpedoes = c.stock;
  ship().missiles = c.stock;
  ship().probes = c.stock;
  // Copied after the row's values are set, so the comparison shows only what the handler changed.
  const ship_record before = ship();
  run(c.handler, c.words);
  EXPECT_EQ(messages()[0], c.shown);
  EXPECT_EQ(own_object().fuel, c.fuel);
  EXPECT_EQ(ship().torpedo_tubes, before.torpedo_tubes);
  EXPECT_EQ(ship().missile_launchers, before.missile_launchers);
  EXPECT_EQ(ship().torpedoes, before.torpedoes);
  EXPECT_EQ(ship().missiles, before.missiles);
  EXPECT_EQ(ship().probes, before.probes);
  // The enemies hold entries 0 and 1, so 2 is the first free one; a launched object would have
  // taken it.
  EXPECT_EQ(free_small_entry(), 2) << "no object was launched";
}

// Row names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(weapons, weapon_refusals, ::testing::ValuesIn(refusal_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// A tube holds one torpedo and a launcher two missiles: the third launcher load changes neither
// the 2 loaded nor the 8 in stock.
TEST_F(weapons, loading_a_tube_and_a_launcher_twice) {
  run(load_command, {"LOA", "T", "1"});
  EXPECT_EQ(ship().torpedo_tubes[0], 1);
  EXPECT_EQ(ship().torpedoes, 9);
  EXPECT_EQ(messages()[0], "Torpedo loaded");
  run(load_command, {"LOA", "T", "1"});
  EXPECT_EQ(ship().torpedoes, 9) << "a loaded tube is left alone";
  run(load_command, {"LOA", "M", "1"});
  run(load_command, {"LOA", "M", "1"});
  run(load_command, {"LOA", "M", "1"});
  EXPECT_EQ(ship().missile_launchers[0], 2);
  EXPECT_EQ(ship().missiles, 8);
  EXPECT_EQ(messages()[0], "Missile loaded");
}

// A missile costs 5000, so 7000 pays for one and leaves 2000, too little for the second. The
// launcher still drops from 2 to 0.
TEST_F(weapons, a_pair_with_fuel_for_one_launches_one_and_empties_the_launcher) {
  place_enemy(0, 0, 300, 60000, 50000);
  ship().missile_launchers[0] = 2;
  own_object().fuel = 7000;
  run(missile_command, {"MIS", "1", "300"});
  EXPECT_EQ(ship().missile_launchers[0], 0);
  EXPECT_EQ(own_object().fuel, 2000);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"One missile launched from", "missile launcher #1",
                                      "at ship 300", "", "\a>> Not enough fuel for 2 <<"}));
  // The enemy holds entry 0, so the missile lands in entry 1. It keeps its target by uid, not by
  // ship number.
  EXPECT_EQ(object(1).object_type, missile_object);
  EXPECT_EQ(object(1).object_count, 1);
  EXPECT_EQ(object(1).target_uid, object(0).object_uid);
  EXPECT_EQ(object(1).course, 90);
}

// At 100 units to a light year and with the ship at x 50000, 80000 is exactly 300 light years off.
// The refused shot must leave the launcher loaded, since the second shot uses it.
TEST_F(weapons, a_missile_reaches_300_light_years_and_no_further) {
  place_enemy(0, 0, 300, 80000, 50000);
  place_enemy(1, 1, 301, 81000, 50000);
  ship().missile_launchers[0] = 1;
  run(missile_command, {"MIS", "1", "301"});
  EXPECT_EQ(messages()[0], "\a>> Bad target value <<");
  EXPECT_EQ(ship().missile_launchers[0], 1);
  run(missile_command, {"MIS", "1", "300"});
  EXPECT_EQ(ship().missile_launchers[0], 0);
  EXPECT_EQ(messages()[2], "at ship 300");
}

TEST_F(weapons, a_torpedo_fired_from_a_loaded_tube) {
  place_enemy(0, 0, 300, 51000, 50000);
  ship().torpedo_tubes[0] = 1;
  // The script is empty, so the damage of 204 checked below rests on no scripted roll; the target
  // keeps 96 of its 300 points.
  scripted_dice dice({});
  run(torpedo_command, {"TOR", "1", "90"});
  EXPECT_EQ(ship().torpedo_tubes[0], 0);
  EXPECT_EQ(own_object().fuel, 500000 - 10000);
  EXPECT_EQ(computer_ship(0).hull_points, 300 - 204);
  EXPECT_EQ(messages()[0], "Your torpedo hits ship 300!");
}

TEST_F(weapons, target_words) {
  flight().display.letters[0] = {ship_object, 300, 0, 0, 0, 1};
  flight().display.letters[1] = {missile_object, 7, 0, 0, 0, 1};
  flight().display.letters[2] = {3, 12, 0, 0, 0, 1};
  // Missiles answer 1000 plus their number, so B, missile 7, gives 1007. Plain numbers stop at
  // 999, or ship 1000 would read as a missile. A word must match whole: 1a and AB fail.
  const std::pair<const char*, int> cases[] = {
      {"-5", 1005}, {"12", 12}, {"999", 999}, {"1000", -1}, {"-1000", -1}, {"", -1},  {"a", 300},
      {"B", 1007},  {"C", -1},  {"D", -1},    {"R", -1},    {"1a", -1},    {"-", -1}, {"AB", -1},
  };
  for (const auto& [word, value] : cases) EXPECT_EQ(read_target(word), value) << word;
}

TEST_F(weapons, a_probe_flies_to_its_star) {
  run(probe_command, {"PRO", "7"});
  EXPECT_EQ(messages()[0], "Probe launched to Star 7");
  EXPECT_EQ(ship().probes, 1);
  // The 5000 the ship pays equals the fuel the probe starts with.
  EXPECT_EQ(own_object().fuel, 500000 - 5000);
  const space_object& probe = object(0);
  EXPECT_EQ(probe.object_type, probe_object);
  EXPECT_EQ(probe.nav_target_system, 7);
  EXPECT_EQ(probe.nav_target_x, 700);
  EXPECT_EQ(probe.fuel, 5000);
  EXPECT_EQ(probe.owner, game().current_slot);
}

// With every entry marked taken, the command must refuse before it takes a probe or fuel.
TEST_F(weapons, a_probe_needs_a_free_entry_or_nothing_is_spent) {
  for (space_object& o : flight().objects) o.free = 0;
  run(probe_command, {"PRO", "7"});
  EXPECT_EQ(messages()[0], "\a>> No room for another probe <<");
  EXPECT_EQ(ship().probes, 2);
  EXPECT_EQ(own_object().fuel, 500000);
}

}  // namespace
