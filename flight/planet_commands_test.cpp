/*
 * Runs typed command lines through the parser and dispatcher, then checks the message window, the
 * ship and the stored colony. The fixture writes a small colony file and places the pilot's own
 * colony under his ship, because the commands load planets and colonies from storage rather than
 * from values left in memory. Tests therefore change the colony through set_colony and read it
 * back through stored. Both the commands and these helpers use the shared game().colony.
 */
#include "flight/planet_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "flight/commands.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"

namespace {

constexpr std::int16_t below = 1;

// The pilot of slot 0 orbits planet 0, a gas planet whose colony, number 1, is his.
class planet_commands : public flight_fixture {
 protected:
  planet_commands() {
    flight().own_slot = 0;
    own_object() = static_cast<const space_object&>(game().roster.ship);
    // Three blank records, numbers 0 to 2, so that colony 1 has a place to be stored in.
    write_file("VLColony.DAT", std::string(colony_record::size * 3, '\0'));
    load_system(0);
    game().system.planets[0].colony = below;
    game().system.planets[0].atmosphere = 2;
    // The commands load the system afresh, so a planet changed only in memory would be lost.
    store_system(0);
    colony_record& c = game().colony;
    c = colony_record{};
    c.number = below;
    c.system = 0;
    c.planet = 0;
    c.owner = 0;
    c.port_access = port_owner_only;
    c.colonists = 10000.0;
    // Starting from the present leaves no past time to be made up when a command brings the colony
    // up to date.
    c.last_update = flight_now();
    store_colony(below);
    game().roster.colonies.fill(no_colony);
    game().roster.colonies[0] = below;
  }

  // Runs one command line; the first two lines of the message window.
  std::string run(const char* text) {
    std::strcpy(flight().command.line, text);
    dispatch_command(parse_command());
    return std::string(flight().popups.message_lines[0]) + "|" + flight().popups.message_lines[1];
  }

  static ship_record& ship() { return game().roster.ship; }
  // Loads over game().colony and returns a copy, which later commands do not alter.
  static colony_record stored(int number) {
    load_colony(number);
    return game().colony;
  }
  static void set_colony(const std::function<void(colony_record&)>& change) {
    update_colony_record(below, change);
  }
};

TEST_F(planet_commands, fighters_and_troops_leave_and_fill_the_barge_first) {
  ship().fighters = 50;
  ship().barge_fighters = 30;
  ship().barge_engaged = 1;
  ship().barge_fighter_bays = 1;
  ship().fighter_bays = 1;
  // "a" means all: the ship's 50 and the towed barge's 30 make 80.
  EXPECT_EQ(run("fig d a"), "80 fighters|dropped to the planet.");
  EXPECT_EQ(ship().fighters, 0);
  EXPECT_EQ(ship().barge_fighters, 0);
  EXPECT_EQ(stored(below).fighters, 80.0);

  set_colony([](colony_record& c) { c.fighters = 300.0; });
  EXPECT_EQ(run("fig t 150"), "150 fighters|taken from the planet.");
  // A bay holds 100, so the barge takes 100 of the 150 and the ship the other 50. That leaves room
  // for 50, and 60 is refused although the colony still has 150.
  EXPECT_EQ(ship().barge_fighters, 100);
  EXPECT_EQ(ship().fighters, 50);
  EXPECT_EQ(run("fig t 60"), "\a>> You cannot hold that many <<|");

  ship().barge_engaged = 0;
  EXPECT_EQ(run("fig t 40"), "40 fighters|taken from the planet.") << "a docked barge counts not";
  EXPECT_EQ(ship().barge_fighters, 100);
  EXPECT_EQ(ship().fighters, 90);
  // With the barge not engaged, its 100 fighters do not count, and the ship has 90.
  EXPECT_EQ(run("fig d 91"), "\a>> You do not have that many <<|");
}

TEST_F(planet_commands, troops_fit_two_thousand_a_quarter) {
  ship().crew_quarters = 2;
  ship().mercenaries = 1500;
  set_colony([](colony_record& c) { c.mercenaries = 4000.0; });
  // Two quarters hold 4000. 1500 + 3000 is too many, and nothing moves; 1500 + 2500 fits exactly.
  EXPECT_EQ(run("tro t 3000"), "\a>> You cannot hold that many <<|");
  EXPECT_EQ(stored(below).mercenaries, 4000.0);
  EXPECT_EQ(run("tro t 2500"), "2500 troops|taken from the planet.");
  EXPECT_EQ(ship().mercenaries, 4000);
  // Shows the colony's troops, 4000 - 2500, not the 4000 aboard.
  EXPECT_EQ(run("tro s"), "You currently have|1500 troops");
}

TEST_F(planet_commands, the_scoop_stops_at_full_tanks) {
  // Fuel is stored in hundredths of the units shown: the 50000 missing are reported as 500. Since
  // a scoop brings more than that, the result does not depend on chance.
  own_object().fuel = 450000;
  EXPECT_EQ(run("fue"), " Scooped up 500 units of fuel.|") << "a scoop brings at least 501";
  EXPECT_EQ(own_object().fuel, 500000);
}

TEST_F(planet_commands, six_colonies_are_the_founding_limit) {
  set_colony([](colony_record& c) { c.owner = owner_nobody; });
  // Colony 6 appears twice, so the limit counts occupied entries, not different colonies. Nobody
  // owns the colony below, which leaves the limit as the reason for refusal.
  game().roster.colonies = {2, 3, 4, 5, 6, 6, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(run("col"), "\a>> A maximum of 6 planets may <<|>> be colonized with Imperial <<");
  EXPECT_EQ(stored(below).owner, owner_nobody);
  game().roster.colonies[5] = no_colony;
  EXPECT_EQ(run("col"), " Colony established.|");
  EXPECT_EQ(stored(below).owner, 0);
  // Entries 5 to 11 were free, and the new colony went into the highest.
  EXPECT_EQ(game().roster.colonies[11], below) << "the last free entry";
}

TEST_F(planet_commands, the_bank_moves_the_whole_balance_with_a) {
  game().roster.bank_credits = 2500.0;
  ship().credits = 100.0;
  EXPECT_EQ(run("ban w a"), "2500 credits|withdrawn.");
  EXPECT_EQ(ship().credits, 2600.0);
  EXPECT_EQ(game().roster.bank_credits, 0.0);
  EXPECT_EQ(run("ban b"), "You currently have|0 credits");
  EXPECT_EQ(run("ban d -5"), "\a>> Invalid amount <<|");
}

TEST_F(planet_commands, the_bank_opens_to_the_team_the_index_names_now) {
  set_colony([](colony_record& c) {
    // Slot 1 owns the colony, and its port is open to team 3.
    c.owner = 1;
    c.port_access = 3;
  });
  EXPECT_EQ(run("ban b"), "\a>> You do not have permission <<|");
  game().index[0].team = 3;
  store_index();
  // Team 3 is now in the stored index but not in memory, so the bank must reread the index to let
  // the pilot in. Tax still asks for the owner, and a team mate is refused.
  game().index[0].team = no_team;
  EXPECT_EQ(run("ban b"), "You currently have|0 credits") << "joined on another node";
  EXPECT_EQ(run("tax"), "\a>> You do not own them <<|");
}

TEST_F(planet_commands, the_loan_is_paid_up_to_what_is_owed) {
  set_colony([](colony_record& c) { c.loan_left = 200.0; });
  ship().credits = 300.0;
  // 500 is more than the 300 in hand and is refused; 250 can be paid but is cut to the 200 owed,
  // leaving 100.
  EXPECT_EQ(run("pay 500"), "\a>> Invalid amount <<|");
  EXPECT_EQ(run("pay 250"), "200 credits payed|");
  EXPECT_EQ(ship().credits, 100.0);
  EXPECT_EQ(stored(below).loan_left, 0.0);
}

TEST_F(planet_commands, the_barge_reports_where_it_docks_and_is_scuttled_after_yes) {
  ship().barge_hulls = 2;
  // Holds a colony number, not a planet number; the report takes star 0, planet 0 from that
  // colony's record.
  ship().barge_planet = below;
  ship().barge_fighters = 7;
  EXPECT_EQ(run("bar"), "Your Assault Barge is|docked on Star 0, Planet 0.");
  ship().barge_engaged = 1;
  EXPECT_EQ(run("bar"), "Your Assault Barge is|being towed by your ship.");
  // The answer is queued before the command that asks for it. "n" leaves the barge as it was.
  line.type("n");
  run("bar d");
  EXPECT_EQ(ship().barge_hulls, 2);
  own_object().engine_power = 3000;
  // 600 is 3000 of engine power over five hulls; without the barge's two it becomes 3000 / 3 =
  // 1000.
  own_object().max_warp = 600;
  line.type("Y");
  run("bar d");
  EXPECT_EQ(own_object().max_warp, 1000) << "three hulls without the barge's two";
  EXPECT_EQ(ship().barge_hulls, 0);
  EXPECT_EQ(ship().barge_engaged, 0);
  EXPECT_EQ(ship().barge_fighters, 0);
  EXPECT_EQ(run("bar"), "\a>> You don't have one <<|");
}

TEST_F(planet_commands, out_of_orbit_nothing_happens) {
  own_object().planet = no_planet;
  // The planet-side commands share this check. BAS, BAR and SEL are left out because they work
  // anywhere.
  for (const char* text : {"col", "aba", "tax", "pay 1", "deb", "ban b", "fig s", "tro s", "fue"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(run(text), "\a>> You aren't orbiting a planet <<|");
  }
}

}  // namespace
