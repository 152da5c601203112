/*
 * Plays the ATT and OCC handlers against one stored colony and checks what the player sees and
 * what reaches the data files. Tests adjust the ship or colony, put an amount into the command's
 * second word and call the handler directly, without the parser. Colony and roster records are
 * loaded again before they are checked, so a result left only in memory would fail. Scripted dice
 * have to be in place before the handler runs.
 */
#include "flight/assault_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/testing/message_base_fixture.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"
#include "tests/support/dice.h"

namespace {

constexpr std::int16_t defender = 1;
constexpr std::int16_t colony_number = 0;

// The ship orbits planet 0 of system 0, which holds colony 0 of the defender, frozen in time so
// the economy leaves its stocks alone.
class assault_commands : public flight_fixture {
 protected:
  assault_commands() {
    flight().own_slot = 0;
    ship().fighters = 200;
    ship().mercenaries = 1000;
    game().roster.colonies.fill(no_colony);
    own_object() = static_cast<const space_object&>(ship());
    store_roster();
    game().system.planets[0].colony = colony_number;
    store_system(0);
    game().colony_count = 1;
    // The zero-filled record gives the file its full size before put_colony stores the real colony
    // 0 over it.
    write_file("VLColony.DAT", std::string(colony_record::size, '\0'));
    put_colony(3, 10, 100);
    roster_record theirs;
    theirs.colonies.fill(no_colony);
    // The colony stands in entry 3, so a takeover has to find it by its number and cannot rely on
    // entry 0.
    theirs.colonies[3] = colony_number;
    update_roster(defender, [&](roster_record& r) { r.colonies = theirs.colonies; });
    std::filesystem::create_directory("MESSAGES");
    base = message_store::settings(100);
    message_base_init(base);
  }
  ~assault_commands() override { message_base_free(base); }

  static ship_record& ship() { return game().roster.ship; }

  void put_colony(double guns, double fighters, double mercenaries) {
    colony_record c;
    c.owner = defender;
    c.number = colony_number;
    std::strcpy(c.name, "Nova");
    // The stamp lies 100000 ahead of the fixture's clock, so no time has passed that an update
    // could account for.
    c.last_update = static_cast<std::int32_t>(time.clock.wall_time()) + 100000;
    c.surface_guns = guns;
    c.fighters = fighters;
    c.mercenaries = mercenaries;
    game().colony = c;
    store_colony(colony_number);
  }
  // Loading replaces game().colony, so changes there that were not stored are gone before the
  // checks read it.
  static colony_record stored_colony() {
    load_colony(colony_number);
    return game().colony;
  }
  static roster_record roster_of(int slot) {
    roster_record r;
    load_roster_of(slot, r);
    return r;
  }

  static void run(void (*command)(), const char* amount) {
    std::strcpy(flight().command.words[1], amount);
    command();
  }
  static std::vector<std::string> messages() {
    const auto& lines = flight().popups.message_lines;
    return {lines, lines + message_line_count};
  }

  MessageBase base;
};

// Zero fighters are refused with the same text as 201 out of 200. In the third case 100 fighters
// need two troops each, 200 in all, and only 150 are aboard. Only the leading message lines are
// compared, as many as the case lists.
TEST_F(assault_commands, refusals_show_their_message_and_change_nothing) {
  struct case_ {
    void (*command)();
    const char* amount;
    std::int32_t fighters, troops;
    std::vector<std::string> shown;
  };
  const case_ cases[] = {
      {attack_command, "0", 200, 1000, {"\a>> You do not have    <<", ">> that many fighters <<"}},
      {attack_command,
       "201",
       200,
       1000,
       {"\a>> You do not have    <<", ">> that many fighters <<"}},
      {attack_command,
       "100",
       200,
       150,
       {"You need 200", "troops to man the fighters.", "", "\a>> Attack aborted <<"}},
      {occupy_command, "10", 200, 1000, {"\a>> You must have air <<", ">> superiority first <<"}},
  };
  for (const case_& c : cases) {
    ship().fighters = c.fighters;
    ship().mercenaries = c.troops;
    run(c.command, c.amount);
    std::vector<std::string> shown = messages();
    shown.resize(c.shown.size());
    EXPECT_EQ(shown, c.shown) << c.amount;
    EXPECT_EQ(flight().popups.page_kind, 0) << c.amount;
    EXPECT_EQ(stored_colony().surface_guns, 3.0) << c.amount;
  }
}

// Two fighters carry 2 * 100 = 200 troops, so 250 are refused although the ship has 1000 aboard.
// The refusal still costs the air superiority.
TEST_F(assault_commands, occ_fits_at_most_100_troops_into_each_fighter) {
  ship().fighters = 2;
  flight().air_superiority = true;
  run(occupy_command, "250");
  EXPECT_EQ(messages()[0], "\a>> Only 100 troops can   <<");
  EXPECT_EQ(messages()[1], ">> fit into each fighter <<");
  EXPECT_FALSE(flight().air_superiority) << "every OCC ends the air superiority";
}

TEST_F(assault_commands, the_own_colony_and_an_empty_planet_are_not_attacked) {
  update_colony_record(colony_number, [](colony_record& c) { c.owner = 0; });
  run(attack_command, "A");
  EXPECT_EQ(messages()[0], "\a>> This is your colony <<");
  update_colony_record(colony_number, [](colony_record& c) { c.owner = owner_nobody; });
  run(attack_command, "A");
  EXPECT_EQ(messages()[0], "\a>> There is no colony here <<");
}

// The colony starts with one gun, no fighters and 100 mercenaries. The win costs it the gun and 5
// mercenaries, while all 200 fighters of the ship come home.
TEST_F(assault_commands, a_won_attack_gives_air_superiority_and_stores_both_sides_losses) {
  put_colony(1, 0, 100);
  scripted_dice dice({face(61), face(50), face(46)});
  run(attack_command, "A");
  EXPECT_EQ(messages()[0], "Attack has been launched.");
  EXPECT_EQ(flight().popups.page_kind, 7);
  EXPECT_TRUE(flight().air_superiority);
  const colony_record c = stored_colony();
  EXPECT_EQ(c.surface_guns, 0.0);
  EXPECT_EQ(c.mercenaries, 95.0);
  EXPECT_EQ(roster_of(0).ship.fighters, 200);
  EXPECT_NE(base.index[0].slot, 0) << "the owner's transcript";
}

// All 10 fighters sent are lost, leaving 200 - 10 = 190, and their crews go with them: 1000 - 2 *
// 10 = 980 mercenaries.
TEST_F(assault_commands, an_imperial_world_shoots_down_the_fighters_and_hears_of_it_from_nobody) {
  update_colony_record(colony_number, [](colony_record& c) { c.owner = owner_imperial; });
  scripted_dice every_gun_hits({});
  run(attack_command, "10");
  EXPECT_FALSE(flight().air_superiority);
  EXPECT_EQ(stored_colony().surface_guns, 1000000.0) << "refilled by its update";
  EXPECT_EQ(roster_of(0).ship.fighters, 190);
  EXPECT_EQ(roster_of(0).ship.mercenaries, 980) << "each fighter's crew of two";
  EXPECT_EQ(base.index[0].slot, 0) << "no transcript";
}

// Air superiority is not set here, yet OCC goes ahead: the colony has no guns, though 3 fighters
// and 1 mercenary remain.
TEST_F(assault_commands, a_defenceless_colony_is_taken_without_an_attack) {
  put_colony(0, 3, 1);
  scripted_dice dice({face(50), face(56)});
  run(occupy_command, "A");
  EXPECT_EQ(messages()[0], "Occupation attempt");
  EXPECT_EQ(flight().popups.page_kind, 8);
  const colony_record c = stored_colony();
  EXPECT_EQ(c.owner, 0);
  EXPECT_EQ(c.port_access, port_owner_only);
  // Counting the entries, instead of just looking for one, also catches a colony that was entered
  // twice in the new owner's list.
  const auto held = [](const roster_record& r) {
    return std::count(r.colonies.begin(), r.colonies.end(), colony_number);
  };
  EXPECT_EQ(held(roster_of(defender)), 0);
  EXPECT_EQ(held(roster_of(0)), 1);
  EXPECT_EQ(roster_of(0).ship.mercenaries, 1000);
  EXPECT_NE(base.index[0].slot, 0) << "the owner's transcript";
  EXPECT_FALSE(flight().air_superiority);
}

}  // namespace
