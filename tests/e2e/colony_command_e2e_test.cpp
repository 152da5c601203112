// Colony Command as a caller sees it: choosing among the colonies owned, the planetary settings,
// the stock levels, the work force split and the report, each change in the colony file at once.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using multinode::decode_at;
using multinode::encode_at;

// The tests wait for a menu's last line, so that the lines above it are already drawn when they
// are checked or a key is sent.
constexpr const char* command_last_item = "[R] Return to Central Command";
constexpr const char* sub_menu_last_item = "[R] Return to Colony Command";

// A colony of slot 0 with the draft rate left at zero and the whole work force wanted in
// armaments, the starting point for the prompts' defaults and the sums below. Port access -2 is
// the setting offered as A, -1 is the owner alone, and zero or more is a team's number.
colony_record seeded_colony(int number, const char* name, std::int16_t system) {
  colony_record c;
  c.owner = 0;
  c.number = static_cast<std::int16_t>(number);
  c.system = system;
  c.planet = 2;
  c.last_update = static_cast<std::int32_t>(std::time(nullptr));
  std::snprintf(c.name, sizeof c.name, "%s", name);
  c.habitability = 80.0;
  c.colonists = 1000.0;
  c.housing = 2000.0;
  c.armaments_capacity = 900.0;
  c.armaments_wanted = 1.0;
  c.tax_rate = 10.0;
  c.port_access = -2;
  return c;
}

class ColonyCommand : public ::testing::Test {
 protected:
  ColonyCommand() { write_small_world(dir); }

  // The first pilot, slot 0, owns two colonies, listed after an unused entry.
  void seed_colonies() {
    // Record 0 stays zeroed as the unused entry, so colony n lies at n times the record size, as
    // stored_colony expects.
    std::string colonies(colony_record::size * 3, '\0');
    encode_at(colonies, colony_record::size, seeded_colony(1, "Tranquility", 7));
    encode_at(colonies, 2 * colony_record::size, seeded_colony(2, "Serenity", 9));
    dir.write_file("VLColony.DAT", colonies);
    // The roster must already hold the pilot, so registration comes first. Decoding and encoding
    // the record keeps its other fields.
    std::string roster = read_bytes(dir, "VLRoster.DAT");
    roster_record r = decode_at<roster_record>(roster, 0);
    // Colonies 1 and 2 go into entries 1 and 3 with gaps before them, so a list that counted
    // entries would number them wrongly.
    r.colonies.fill(no_colony);
    r.colonies[1] = 1;
    r.colonies[3] = 2;
    encode_at(roster, 0, r);
    dir.write_file("VLRoster.DAT", roster);
  }

  // What another node's team command leaves in the files: the team and the player's entry.
  void join_team_elsewhere(int team, const char* name) {
    std::string teams(team_record::size * team_count, '\0');
    team_record t;
    std::snprintf(t.name, sizeof t.name, "%s", name);
    encode_at(teams, static_cast<std::size_t>(team) * team_record::size, t);
    dir.write_file("VLTeams.DAT", teams);
    std::string index = read_bytes(dir, "VLIndex.DAT");
    // The first index entry, that of slot 0, follows the header.
    index_entry entry = decode_at<index_entry>(index, index_header::size);
    entry.team = static_cast<std::int16_t>(team);
    encode_at(index, index_header::size, entry);
    dir.write_file("VLIndex.DAT", index);
  }

  // Reads one record under a lock, because the door is running and may be writing the file. A
  // failed read gives a default record.
  colony_record stored_colony(int number) {
    const auto bytes = multinode::read_locked(dir, "VLColony.DAT", number * colony_record::size,
                                              colony_record::size);
    return bytes ? decode_at<colony_record>(*bytes, 0) : colony_record{};
  }

  // Logs in a pilot who is already registered, so no name is asked for. The checks are EXPECT
  // because ASSERT returns without a value and cannot stand in a function that returns one.
  std::unique_ptr<door_session> returning_pilot_at_colony_command() {
    auto s = start_login(dir, "Jim Kirk");
    EXPECT_TRUE(s->wait_for_text("Press any key to continue...")) << s->dump();
    s->type(" ");
    EXPECT_TRUE(s->wait_for_text("[E] Exit Void Lancer")) << s->dump();
    s->type("C");
    EXPECT_TRUE(s->wait_for_text(command_last_item)) << s->dump();
    return s;
  }

  game_dir dir;
};

TEST_F(ColonyCommand, APilotWithoutColoniesIsToldSoAndReturns) {
  auto s = start_login(dir, "Jim Kirk");
  ASSERT_TRUE(register_pilot(*s, "Jim Kirk", "Enterprise") && reach_central_command(*s))
      << s->dump();
  s->type("C");
  ASSERT_TRUE(s->wait_for_text("You do not have any colonies!")) << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text("[E] Exit Void Lancer")) << s->dump();
  EXPECT_TRUE(exit_game(*s));
}

TEST_F(ColonyCommand, EveryChangeReachesTheColonyFileAtOnce) {
  // The order matters: registering creates the roster and index records, seeding then edits them
  // with no door running, and the next login reads the result.
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  seed_colonies();
  const auto s = returning_pilot_at_colony_command();
  EXPECT_TRUE(s->console().contains("C O L O N Y   C O M M A N D"));
  EXPECT_TRUE(s->console().contains("Working on colony Tranquility (Star System 7, Planet 2)"))
      << s->dump();

  // The list numbers the colonies without the unused entries; a wrong number keeps the choice.
  s->type("W");
  ASSERT_TRUE(s->wait_for_text("Colony to work on (default = 1): ")) << s->dump();
  EXPECT_TRUE(s->console().contains(" 1. Tranquility"));
  EXPECT_TRUE(s->console().contains(" 2. Serenity"));
  // The answer is the position in the list: Serenity is in entry 3 of the roster record but is
  // offered as 2.
  s->type("2\r");
  ASSERT_TRUE(s->wait_for_text("Working on colony Serenity (Star System 9, Planet 2)"))
      << s->dump();
  s->type("W");
  ASSERT_TRUE(s->wait_for_text("Colony to work on (default = 2): ")) << s->dump();
  // Only two colonies are listed, so 9 is refused and Serenity stays chosen.
  s->type("9\r");
  ASSERT_TRUE(s->wait_for_text(command_last_item)) << s->dump();
  EXPECT_TRUE(s->console().contains("Working on colony Serenity")) << s->dump();

  s->type("P");
  ASSERT_TRUE(s->wait_for_text("P L A N E T A R Y   O P E R A T I O N S")) << s->dump();
  s->type("D");
  ASSERT_TRUE(s->wait_for_text("New draft rate (0.00-50.00) [default = 0.00]: ")) << s->dump();
  // 51 is over the limit of 50.00, so the prompt stays for another answer; 12.5 is typed once 51
  // has gone from its row.
  s->type("51\r");
  ASSERT_TRUE(s->wait_until([&] { return s->row_text(22).find("51") == std::string::npos; }));
  s->type("12.5\r");
  ASSERT_TRUE(s->wait_for_text("Draft Rate   :    12.50%")) << s->dump();
  // The file is read only after the new value is on the screen, and while the door still runs, so
  // a change saved on leaving the menu would fail here.
  EXPECT_EQ(stored_colony(2).draft_rate, 12.5);

  // On no team, "Team only" means the owner alone.
  s->type("P");
  ASSERT_TRUE(s->wait_for_text("(A/O/T, default = A): ")) << s->dump();
  s->type("T");
  ASSERT_TRUE(s->wait_for_text("Port Access  : Owner only")) << s->dump();
  EXPECT_EQ(stored_colony(2).port_access, -1);
  // Joining a team on another node counts at once.
  join_team_elsewhere(3, "Starfleet");
  // The default is now O because -1 was stored. The same key T now stores team number 3, so the
  // door must have looked up the pilot's team again.
  s->type("P");
  ASSERT_TRUE(s->wait_for_text("(A/O/T, default = O): ")) << s->dump();
  s->type("T");
  ASSERT_TRUE(s->wait_for_text("Port Access  : Starfleet (Team)")) << s->dump();
  EXPECT_EQ(stored_colony(2).port_access, 3);

  s->type("C");
  ASSERT_TRUE(s->wait_for_text("New colony name (default = Serenity): ")) << s->dump();
  s->type("Firefly\r");
  ASSERT_TRUE(s->wait_for_text("Colony Name  : Firefly")) << s->dump();
  EXPECT_EQ(std::string(stored_colony(2).name), "Firefly");
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("Working on colony Firefly")) << s->dump();

  s->type("S");
  ASSERT_TRUE(s->wait_for_text("S T O C K P I L E   M A N A G E M E N T")) << s->dump();
  s->type("B");
  ASSERT_TRUE(s->wait_for_text("New torpedo stockpile (0-99999999) [default = 0]: ")) << s->dump();
  s->type("500\r");
  ASSERT_TRUE(s->wait_for_text("Torpedos     :      500")) << s->dump();
  EXPECT_EQ(stored_colony(2).torpedoes_threshold, 500.0);
  s->type("R");
  ASSERT_TRUE(s->wait_for_text(command_last_item)) << s->dump();

  // Shares are kept on the screen until the player leaves; then they add up to 100%.
  s->type("I");
  ASSERT_TRUE(s->wait_for_text("I N D U S T R Y   M A N A G E M E N T")) << s->dump();
  s->type("A");
  ASSERT_TRUE(s->wait_for_text("New Mining labor assignment (0.0-100.0) [default = 0.0]: "))
      << s->dump();
  // Mining at 100% joins armaments at 100%, making 200%, so the screen asks for -100.0%. The file
  // still has mining at 0 until the menu is left.
  s->type("100\r");
  ASSERT_TRUE(s->wait_for_text("Assignments need to be adjusted -100.0%")) << s->dump();
  EXPECT_EQ(stored_colony(2).mining_wanted, 0.0);
  s->type("R");
  ASSERT_TRUE(s->wait_for_text(command_last_item)) << s->dump();
  // Leaving divides each share by the total: 1.0 / 2.0 gives 0.5 for mining and 0.5 for armaments.
  // The tolerance allows for rounding.
  const colony_record split = stored_colony(2);
  EXPECT_NEAR(split.mining_wanted + split.armaments_wanted, 1.0, 0.001);
  EXPECT_NEAR(split.mining_wanted, 0.5, 0.001);

  s->type("C");
  ASSERT_TRUE(s->wait_for_text("Press [RETURN] to continue...")) << s->dump();
  EXPECT_TRUE(s->console().contains("Colony Report for Firefly (Star System 9, Planet 2)"))
      << s->dump();
  // The report says just "Team only", where the settings screen gave the team's name.
  EXPECT_TRUE(s->console().contains("Port Access : Team only")) << s->dump();
  EXPECT_TRUE(s->console().contains("Torpedos     : ")) << s->dump();
  s->type("\r");
  ASSERT_TRUE(s->wait_for_text(command_last_item)) << s->dump();
  // Colony 1 was the choice on entry, so an edit that ignored the switch to Serenity would have
  // landed there.
  EXPECT_EQ(stored_colony(1).draft_rate, 0.0) << "the other colony was not touched";
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("[E] Exit Void Lancer")) << s->dump();
  EXPECT_TRUE(exit_game(*s));
}

}  // namespace
}  // namespace e2e
