/*
 * Plays the assault battles with scripted dice, so that losses, flags and report lines can be
 * compared exactly. Most tests run a table of cases, each with its own dice, ship and colony, and
 * check the records afterwards. The landing tests work on the shared game state, because a
 * conquest also changes the colony lists of the players. Script order matters: one roll more or
 * less in the code shifts the meaning of those that follow.
 */
#include "combat/assault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "colonies/colony_test_fixture.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "tests/support/dice.h"

namespace {

using lines = std::vector<std::string>;

// Dice that make one exchange of a melee fell a defender, or an attacker.
constexpr int busy = face(50);
// 56 is the very chance that dogfights and landings hand to melee. Against guns the chance is 46,
// so those scripts use face(46) to fell one.
constexpr int defender_falls = face(56);
constexpr int attacker_falls = face(1);

// The number 2 is what the landing tests look for in the players' colony lists.
colony_record defended_colony(double guns, double fighters, double mercenaries) {
  colony_record c;
  c.owner = owner_independent;
  c.number = 2;
  c.system = 3;
  c.planet = 1;
  std::strcpy(c.name, "Nova");
  c.surface_guns = guns;
  c.fighters = fighters;
  c.mercenaries = mercenaries;
  return c;
}

// Two hulls allow at most 20 shots at the ship, and 200 hull points last for two hits of
// count_hit.
ship_record armed_ship(std::int32_t fighters, std::int32_t troops) {
  ship_record ship;
  ship.fighters = fighters;
  ship.mercenaries = troops;
  ship.hulls = 2;
  ship.hull_points = 200;
  return ship;
}

TEST(volley, each_shot_hits_below_the_chance_until_the_targets_run_out) {
  struct case_ {
    long shots, targets;
    std::vector<int> draws;
    long targets_left, shots_left;
    std::size_t rolls;
  };
  // With chance 61, rolls of 60 and 1 hit and 61 misses, so 3 shots leave 3 of 5 targets. Where
  // the script is empty the rolls hit as well: 5 shots at 2 targets stop after 2 rolls with 3 to
  // spare.
  const case_ cases[] = {
      {3, 5, {face(60), face(61), face(1)}, 3, 0, 3},
      {5, 2, {}, 0, 3, 2},
      {0, 4, {}, 4, 0, 0},
      // Above 7000 on both sides: 0 remainder shots, then 8 thousands at 9 thousands.
      {8000, 9000, {}, 1000, 0, 8},
      {8500, 7200, {}, 0, 1300, 207},
  };
  for (const case_& c : cases) {
    scripted_dice dice(c.draws);
    long targets = c.targets;
    EXPECT_EQ(volley(c.shots, targets, 61), c.shots_left) << c.shots << " at " << c.targets;
    EXPECT_EQ(targets, c.targets_left) << c.shots << " at " << c.targets;
    // The number of rolls shows that the battle was split: without it, 8500 shots at 7200 targets
    // would take 7200 rolls and not 207.
    EXPECT_EQ(dice.used(), c.rolls) << c.shots << " at " << c.targets;
  }
}

TEST(defence, the_mercenaries_man_the_guns_first_and_the_fighters_with_the_rest) {
  struct case_ {
    double guns, fighters, mercenaries;
    long manned_guns, manned_fighters;
  };
  // One mercenary is half a fighter crew and mans nothing. In the last case a million guns and a
  // million fighters need 7 million of the 10 million mercenaries, so all of them are manned.
  const case_ cases[] = {
      {10, 20, 30, 6, 0}, {10, 20, 1000, 10, 20}, {0, 3, 1, 0, 0},
      {2, 10, 15, 2, 2},  {2.9, 4.5, 100, 2, 4},  {1e6, 1e6, 1e7, 1000000, 1000000},
  };
  for (const case_& c : cases) {
    const colony_defence d = defence_of(defended_colony(c.guns, c.fighters, c.mercenaries));
    EXPECT_EQ(d.guns, c.manned_guns) << c.guns << " " << c.fighters << " " << c.mercenaries;
    EXPECT_EQ(d.fighters, c.manned_fighters) << c.guns << " " << c.fighters << " " << c.mercenaries;
  }
}

TEST(fighter_attack, battles_against_fixed_dice) {
  struct case_ {
    const char* name;
    long sent;
    ship_record ship;
    colony_record colony;
    std::vector<int> draws;
    bool air_superiority, shot_down;
    long shots_at_ship;
    std::int32_t fighters, troops, barge_fighters, barge_troops;
    double guns, colony_fighters, mercenaries;
  };
  // Ship and barge together hold 8 fighters and exactly the 16 troops that fly them, so losing all
  // 8 must bring all four counts to 0. Ten guns need 8 shots for that and have 2 left for the
  // ship.
  ship_record barge_ship = armed_ship(5, 12);
  barge_ship.barge_engaged = 1;
  barge_ship.barge_fighters = 3;
  barge_ship.barge_mercenaries = 4;
  // In the first case the gun misses with 61, 56 fells the enemy fighter and 46 the gun, which
  // costs 2 + 5 of 100 mercenaries. In the last, two fighters fall to the gun, then the script
  // runs out and the melee ends with both sides standing: 2 fighters and 4 troops remain and there
  // is no air superiority.
  const case_ cases[] = {
      {"all defenders beaten",
       10,
       armed_ship(10, 100),
       defended_colony(1, 1, 100),
       {face(61), busy, defender_falls, busy, face(46)},
       true,
       false,
       0,
       10,
       100,
       0,
       0,
       0,
       0,
       93},
      {"shot down by the guns",
       2,
       armed_ship(2, 10),
       defended_colony(5, 0, 100),
       {},
       false,
       true,
       3,
       0,
       6,
       0,
       0,
       5,
       0,
       100},
      {"nothing to fight",
       3,
       armed_ship(3, 6),
       defended_colony(0, 0, 0),
       {},
       true,
       false,
       0,
       3,
       6,
       0,
       0,
       0,
       0,
       0},
      {"lost the dogfight",
       1,
       armed_ship(1, 2),
       defended_colony(0, 3, 100),
       {busy, attacker_falls},
       false,
       false,
       0,
       0,
       0,
       0,
       0,
       0,
       3,
       100},
      {"the barge loses first",
       8,
       barge_ship,
       defended_colony(10, 0, 100),
       {},
       false,
       true,
       2,
       0,
       0,
       0,
       0,
       10,
       0,
       100},
      {"guns still standing",
       4,
       armed_ship(4, 8),
       defended_colony(1, 0, 100),
       {face(61), busy, attacker_falls, busy, attacker_falls},
       false,
       false,
       0,
       2,
       4,
       0,
       0,
       1,
       0,
       100},
  };
  for (const case_& c : cases) {
    scripted_dice dice(c.draws);
    // The attack changes both records, so it gets copies of the constant case.
    ship_record ship = c.ship;
    colony_record colony = c.colony;
    battle_report report;
    const fighter_attack_result r = fighter_attack(c.sent, colony, ship, report);
    EXPECT_EQ(r.air_superiority, c.air_superiority) << c.name;
    // A fighter lost in the dogfight does not count as shot down; the flag is for fighters that
    // all fell to the guns.
    EXPECT_EQ(r.shot_down, c.shot_down) << c.name;
    EXPECT_EQ(r.shots_at_ship, c.shots_at_ship) << c.name;
    EXPECT_EQ(ship.fighters, c.fighters) << c.name;
    EXPECT_EQ(ship.mercenaries, c.troops) << c.name;
    EXPECT_EQ(ship.barge_fighters, c.barge_fighters) << c.name;
    EXPECT_EQ(ship.barge_mercenaries, c.barge_troops) << c.name;
    EXPECT_EQ(colony.surface_guns, c.guns) << c.name;
    EXPECT_EQ(colony.fighters, c.colony_fighters) << c.name;
    EXPECT_EQ(colony.mercenaries, c.mercenaries) << c.name;
  }
}

TEST(fighter_attack, reports_one_battle_on_the_page_and_in_the_transcript) {
  // The same dice as the case where all defenders are beaten, here followed through the wording.
  // The page breaks its sentences into short lines, while the transcript joins them and tells the
  // losses from the other side.
  scripted_dice dice({face(61), busy, defender_falls, busy, face(46)});
  ship_record ship = armed_ship(10, 100);
  colony_record colony = defended_colony(1, 1, 100);
  battle_report report;
  fighter_attack(10, colony, ship, report);
  EXPECT_EQ(report.page_lines(),
            (lines{"Your 10 fighters enter the", "atmosphere.  They are attacked by",
                   "one surface gun, causing", "no casualties.", "", "Your 10 fighters encounter",
                   "one enemy fighter.", "They attack each other, resulting in",
                   "you losing no fighters and the", "enemy losing one fighter.", "",
                   "Your 10 fighters attack", "one enemy surface gun,", "resulting in you losing",
                   "no fighters and the enemy", "losing one surface gun.", "",
                   "You have air superiority.", "Your 10 remaining fighters return."}));
  EXPECT_EQ(transcript_message(colony.name, colony.system, colony.planet, "Jim Kirk",
                               report.transcript_lines()),
            (lines{"Colony Nova (Star 3, Planet 1) has been",
                   "attacked by Captain Jim Kirk!  Transcript follows:", "",
                   "10 enemy fighters enter the atmosphere.",
                   "You attack with one surface gun, inflicting no casualties.", "",
                   "Your single fighter attacks the 10 enemy fighters, resulting in",
                   "you losing one fighter and the enemy losing no fighters.", "",
                   "The 10 enemy fighters attack your single surface gun, resulting in",
                   "you losing one surface gun and the enemy losing no fighters.", "",
                   "The enemy has air superiority.",
                   "The enemy's 10 remaining fighters return to their ship."}));
}

// Needs no scripted dice: without guns and defenders neither volley nor melee is called. It covers
// the singular wording and the branches for an undefended colony.
TEST(fighter_attack, a_single_fighter_without_guns_in_its_way) {
  ship_record ship = armed_ship(1, 2);
  colony_record colony = defended_colony(0, 0, 0);
  battle_report report;
  fighter_attack(1, colony, ship, report);
  EXPECT_EQ(report.page_lines(),
            (lines{"Your single fighter enters the", "atmosphere.  There are no surface",
                   "guns to impede its progress.", "", "Your single fighter encounters",
                   "no enemy fighters.", "", "You have air superiority.",
                   "Your remaining fighter returns."}));
  EXPECT_EQ(report.transcript_lines(),
            (lines{"A single enemy fighter enters the atmosphere.",
                   "You have no surface guns to impede its progress.", "",
                   "You have no fighters to impede the single enemy fighter.", "",
                   "The enemy has air superiority.",
                   "The enemy's remaining fighter returns to its ship."}));
}

// fire_at_ship takes plain function pointers, which cannot carry state of their own, so the
// callbacks count in globals that each case sets back to 0.
int hits = 0;
int ticks = 0;
void count_hit() {
  ++hits;
  // The damage goes to the ship in the game state, so the test has to pass that same ship or the
  // firing would not see it sink.
  game().roster.ship.hull_points -= 100;
}
void count_tick() { ++ticks; }

TEST(fire_at_ship, ten_shots_a_hull_hit_below_41_and_a_wreck_stops_the_guns) {
  struct case_ {
    long shots;
    std::int16_t hulls;
    std::int32_t hull_points;
    std::vector<int> draws;
    int hits, ticks;
  };
  // A roll of 41 misses and 40 hits, giving one hit in three shots. 50 shots are cut to 20 for two
  // hulls, and 20 hits take only 2000 of 10000 points. With 200 points the second hit ends the
  // firing before its tick, hence 2 hits and 1 tick.
  const case_ cases[] = {
      {3, 2, 500, {face(41), face(40), face(100)}, 1, 3},
      {50, 2, 10000, {}, 20, 20},
      {50, 2, 200, {}, 2, 1},
  };
  for (const case_& c : cases) {
    scripted_dice dice(c.draws);
    hits = 0;
    ticks = 0;
    // A reference, so that the loop in fire_at_ship sees the points count_hit takes away.
    ship_record& ship = game().roster.ship;
    ship = armed_ship(0, 0);
    ship.hulls = c.hulls;
    ship.hull_points = c.hull_points;
    fire_at_ship(c.shots, ship, count_hit, count_tick);
    EXPECT_EQ(hits, c.hits) << c.shots;
    EXPECT_EQ(ticks, c.ticks) << c.shots;
  }
  // Leaves no damaged ship behind in the shared state for later tests.
  game() = game_state{};
}

class troop_landing_test : public colony_test {
 protected:
  troop_landing_test() {
    // A conquered colony is expected to have owner 0, the slot chosen here.
    game().current_slot = 0;
    game().roster.colonies.fill(no_colony);
  }
};

TEST_F(troop_landing_test, battles_against_fixed_dice) {
  struct case_ {
    const char* name;
    long sent;
    double mercenaries;
    std::vector<int> draws;
    bool conquered;
    std::int32_t troops_left;
    double mercenaries_left;
    std::int16_t owner;
  };
  // Half a mercenary is no defender, so the third colony falls without a roll. With the empty
  // script of the last case nobody falls on either side, and one standing defender is enough to
  // prevent the conquest.
  const case_ cases[] = {
      {"defenders beaten", 3, 2, {busy, defender_falls, busy, defender_falls}, true, 10, 0, 0},
      {"attackers beaten", 1, 5, {busy, attacker_falls}, false, 9, 5, owner_independent},
      {"no resistance", 2, 0.5, {}, true, 10, 0, 0},
      {"a stalemate", 2, 1, {}, false, 10, 1, owner_independent},
  };
  for (const case_& c : cases) {
    // An earlier case may have entered its conquest in the list, which would make the check of the
    // last entry meaningless.
    game().roster.colonies.fill(no_colony);
    scripted_dice dice(c.draws);
    ship_record ship = armed_ship(1, 10);
    game().colony = defended_colony(0, 0, c.mercenaries);
    battle_report report;
    EXPECT_EQ(troop_landing(c.sent, game().colony, ship, report), c.conquered) << c.name;
    EXPECT_EQ(ship.mercenaries, c.troops_left) << c.name;
    EXPECT_EQ(game().colony.mercenaries, c.mercenaries_left) << c.name;
    EXPECT_EQ(game().colony.owner, c.owner) << c.name;
    // A conquest puts colony number 2 into the last entry of the list; otherwise that entry stays
    // free.
    EXPECT_EQ(game().roster.colonies.back(), c.conquered ? 2 : no_colony) << c.name;
  }
}

TEST_F(troop_landing_test, reports_a_conquest) {
  // Three exchanges fell a defender, an attacker and the second defender, so 4 of the 5 troops
  // return and the ship keeps 9 of 10.
  scripted_dice dice({busy, defender_falls, busy, attacker_falls, busy, defender_falls});
  ship_record ship = armed_ship(1, 10);
  game().colony = defended_colony(0, 0, 2);
  battle_report report;
  troop_landing(5, game().colony, ship, report);
  EXPECT_EQ(
      report.page_lines(),
      (lines{"Your 5 troops encounter", "2 enemy troops.", "They attack each other, resulting in",
             "you losing one troop and the", "enemy losing 2 troops.", "",
             "You have conquered the colony.", "Your 4 remaining troops return."}));
  EXPECT_EQ(report.transcript_lines(),
            (lines{"5 enemy troops land and encounter 2 defending troops.",
                   "You lose 2 troops and the enemy loses one troop.", "",
                   "The enemy has conquered the colony.",
                   "The remaining 4 enemy troops return to their ship."}));
  EXPECT_EQ(ship.mercenaries, 9);
}

TEST_F(troop_landing_test, takes_another_players_colony_out_of_every_entry_of_his_list) {
  roster_record defender;
  defender.colonies.fill(no_colony);
  defender.colonies[0] = 2;
  // Listing colony 2 twice shows that the search does not stop at the first match, and the 3
  // beside it has to survive.
  defender.colonies[4] = 2;
  defender.colonies[5] = 3;
  put_roster(1, defender);
  game().roster = roster_record{};
  game().roster.colonies.fill(no_colony);
  // With the last entry taken, the new colony has to go into entry 10.
  game().roster.colonies[11] = 1;
  game().colony = defended_colony(0, 0, 0);
  game().colony.owner = 1;
  ship_record ship = armed_ship(1, 10);
  battle_report report;
  ASSERT_TRUE(troop_landing(1, game().colony, ship, report));
  // Copied before the stored roster is read, so the checks below see the list as the landing left
  // it.
  const roster_record mine = game().roster;
  const roster_record after = stored_roster(1);
  EXPECT_EQ(std::count(after.colonies.begin(), after.colonies.end(), 2), 0);
  EXPECT_EQ(after.colonies[5], 3);
  EXPECT_EQ(game().colony.owner, 0);
  EXPECT_EQ(game().colony.port_access, port_owner_only);
  EXPECT_EQ(mine.colonies[10], 2) << "the last free entry";
  EXPECT_EQ(mine.colonies[11], 1);
}

TEST_F(troop_landing_test, a_thirteenth_colony_breaks_away_and_pays_its_taxes_as_booty) {
  for (std::size_t i = 0; i < game().roster.colonies.size(); ++i) {
    // Fills every entry with a number other than 2, so there is no free place and a wrongly
    // entered colony would show up.
    game().roster.colonies[i] = static_cast<std::int16_t>(100 + i);
  }
  game().colony = defended_colony(0, 0, 0);
  // The booty is the whole part of the taxes: 1234 joins the ship's 10 credits to make 1244, and
  // the colony's taxes drop to 0, fraction included.
  game().colony.taxes = 1234.7;
  game().colony.colonists = 2000.0;
  ship_record ship = armed_ship(1, 10);
  ship.credits = 10.0;
  battle_report report;
  ASSERT_TRUE(troop_landing(1, game().colony, ship, report));
  const colony_record& c = game().colony;
  EXPECT_EQ(c.owner, owner_independent);
  EXPECT_EQ(c.taxes, 0.0);
  EXPECT_EQ(ship.credits, 1244.0);
  EXPECT_DOUBLE_EQ(c.mercenaries, 100.0);
  // The 100 new mercenaries come out of the colonists, so the two still add up to 2000.
  EXPECT_DOUBLE_EQ(c.colonists, 1900.0);
  const lines& page = report.page_lines();
  // Skips the encounter, its answer of no enemy troops and the blank line, which are the same as
  // in any undefended landing.
  EXPECT_EQ(lines(page.begin() + 3, page.end()),
            (lines{"You have conquered the colony.", "You have the maximum number of",
                   "colonies.  This one will be", "abandoned.", "",
                   "1234 credits of booty collected.", "Your remaining troop returns."}));
  EXPECT_EQ(std::count(game().roster.colonies.begin(), game().roster.colonies.end(), 2), 0);
}

}  // namespace
