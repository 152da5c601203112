// The planet-side commands as a caller in orbit sees them: each refusal and each main path in
// the message window, and what reached the colony and roster files.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "tests/e2e/flight_pilot.h"
#include "tests/e2e/game_dir.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using multinode::decode_at;
using multinode::encode_at;

// The first record of VLColony.DAT, which is why the helpers below write and read it at offset 0.
constexpr std::int16_t home_colony = 0;
// With this atmosphere FUE scoops; with 0 it answers that there is no fuel.
constexpr std::int16_t gas_atmosphere = 2;

// Planet 0 of the home system, the one the pilot orbits, names colony (-1 for none).
void seed_home_planet(const game_dir& dir, std::int16_t colony, std::int16_t atmosphere) {
  // Rewrites the whole file with only the two fields of planet 0 changed. The tests call this
  // while a session is already in orbit and expect its next command to see the new planet.
  std::string systems = read_bytes(dir, "VLPlanet.DAT");
  star_system home = decode_at<star_system>(systems, 0);
  home.planets[0].colony = colony;
  home.planets[0].atmosphere = atmosphere;
  encode_at(systems, 0, home);
  dir.write_file("VLPlanet.DAT", systems);
}

colony_record home_colony_of(std::int16_t owner, std::int16_t port_access) {
  colony_record c;
  c.owner = owner;
  c.number = home_colony;
  // Stamped with the current time, as the tests expect the amounts below back as seeded: the taxes
  // of 1234 come back as "1234 credits collected".
  c.last_update = static_cast<std::int32_t>(std::time(nullptr));
  std::snprintf(c.name, sizeof c.name, "%s", "Homestead");
  c.habitability = 80.0;
  c.colonists = 10000.0;
  c.housing = 20000.0;
  c.port_access = port_access;
  c.taxes = 1234.0;
  c.loan_left = 200.0;
  c.fighters = 150.0;
  c.mercenaries = 3000.0;
  return c;
}

void seed_colony(const game_dir& dir, const colony_record& c) {
  // The file is replaced by this single record, so colony 0 is the only one in the world.
  std::string colonies(colony_record::size, '\0');
  encode_at(colonies, 0, c);
  dir.write_file("VLColony.DAT", colonies);
}

colony_record stored_colony(const game_dir& dir) {
  // Read under the game's locks because the session is usually still running. When the read fails
  // the caller gets a default record, not an error.
  const auto bytes = multinode::read_locked(dir, "VLColony.DAT", 0, colony_record::size);
  return bytes ? decode_at<colony_record>(*bytes, 0) : colony_record{};
}

bool lists_home_colony(const game_dir& dir, int slot) {
  const auto roster = multinode::read_roster(dir, slot);
  // Exactly one entry counts as listed; a duplicate gives false, and so does a roster that cannot
  // be read.
  return roster && std::ranges::count(roster->colonies, home_colony) == 1;
}

// Rows 15-17 of the message window, from column 45, without trailing blanks.
std::string message_window(door_session& s) {
  std::string text;
  for (int row = 15; row <= 17; ++row) {
    std::string line = s.row_text(row);
    line = line.size() > 45 ? line.substr(45) : "";
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!text.empty()) text += '|';
    text += line;
  }
  // Rows are joined with bars, and blank rows at the end leave only bars, which go here: " Colony
  // established." followed by two blank rows is returned without any bar. Leading blanks of a row
  // stay, so expected texts must include them.
  text.erase(text.find_last_not_of('|') + 1);
  return text;
}

// A command line and the complete message window it must lead to, in the form message_window
// returns; a partial match is not enough.
struct step {
  const char* line;
  const char* shown;
};

// Types each line in turn and waits for its message; neighbours differ, so each wait sees its
// own command's answer.
void run_steps(door_session& s, const std::vector<step>& steps) {
  for (const step& st : steps) {
    command(s, st.line);
    // A failed step is reported and the following ones still run, so one wrong answer does not
    // hide the rest.
    EXPECT_TRUE(s.wait_until([&] { return message_window(s) == st.shown; }))
        << st.line << " showed " << message_window(s) << "\n"
        << s.dump();
  }
}

class PlanetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    s = pilot_in_orbit(dir);
    ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  }

  void TearDown() override {
    s->hang_up();
    s->wait_exit(10s);
  }

  // Declared before the session, so it is destroyed after it and the game's directory outlives the
  // door_session that uses it.
  game_dir dir;
  std::unique_ptr<door_session> s;
};

TEST_F(PlanetCommands, RefusalsLeaveEveryRecordAlone) {
  seed_home_planet(dir, no_colony, 0);
  run_steps(*s, {
                    {"tax", ">> There is no colony here <<"},
                    {"col", ">> Planet's hab. is too low <<"},
                    {"fue", ">> No fuel present <<"},
                    {"bar", ">> You don't have one <<"},
                    {"bas", ">> You have no bases <<"},
                });
  // The colony is written before the planet names it, so the running game never finds a planet
  // pointing at a record that is not there yet.
  seed_colony(dir, home_colony_of(owner_independent, port_owner_only));
  seed_home_planet(dir, home_colony, 0);
  // The wording tells the refusals apart: TAX and PAY answer that the colony is not owned, while
  // FIG and BAN, on a port open to its owner only, answer that permission is missing.
  run_steps(*s, {
                    {"col", ">> Planet must be uninhabited <<"},
                    {"tax", ">> You do not own them <<"},
                    {"aba", ">> This is not your colony <<"},
                    {"fig s", ">> You do not have permission <<"},
                    {"pay 10", ">> You do not own them <<"},
                    {"ban b", ">> You do not have permission <<"},
                });
  const colony_record c = stored_colony(dir);
  EXPECT_EQ(c.owner, owner_independent);
  EXPECT_EQ(c.taxes, 1234.0);
  EXPECT_FALSE(lists_home_colony(dir, 0));
}

TEST_F(PlanetCommands, FoundRunAndAbandonAColony) {
  seed_colony(dir, home_colony_of(owner_nobody, port_open_to_all));
  seed_home_planet(dir, home_colony, gas_atmosphere);
  // The steps build on each other, so their order matters. PAY 500 takes only the 200 owed. Of 150
  // fighters 100 go aboard and come back with "a", which means all of them, while "apple" is no
  // number and moves 0. "0x10" and "-0" count as 0 too, but -1 is refused.
  run_steps(*s, {
                    {"col", " Colony established."},
                    {"tax", "1234 credits collected"},
                    {"deb", "200 credits owed"},
                    {"pay 5000", ">> Invalid amount <<"},
                    {"pay 500", "200 credits payed"},
                    {"fig s", "You currently have|150 fighters|on the planet."},
                    {"fig t 150", ">> You cannot hold that many <<"},
                    {"fig t 100", "100 fighters|taken from the planet."},
                    {"fig d 300", ">> You do not have that many <<"},
                    {"fig d -1", ">> Invalid amount <<"},
                    {"fig x", ">> Invalid transfer option <<"},
                    {"fig d apple", "0 fighters|dropped to the planet."},
                    {"fig d a", "100 fighters|dropped to the planet."},
                    {"tro t 2500", ">> You cannot hold that many <<"},
                    {"tro t 2000", "2000 troops|taken from the planet."},
                    {"ban d 100", "100 credits|deposited."},
                    {"ban d 0x10", "0 credits|deposited."},
                    {"ban w -0", "0 credits|withdrawn."},
                    {"ban d 5000", ">> You do not have that much <<"},
                    {"ban q", ">> Invalid banking option <<"},
                    {"ban w 30", "30 credits|withdrawn."},
                    {"fue", " Scooped up 0 units of fuel."},
                });
  colony_record c = stored_colony(dir);
  EXPECT_EQ(c.owner, 0);
  // Taxes and loan need only be below one credit, not exactly zero. The troops are exact: 3000
  // seeded less 2000 taken leaves 1000.
  EXPECT_LT(c.taxes, 1.0);
  EXPECT_LT(c.loan_left, 1.0);
  EXPECT_EQ(c.fighters, 150.0);
  EXPECT_EQ(c.mercenaries, 1000.0);
  EXPECT_TRUE(lists_home_colony(dir, 0));

  command(*s, "bas");
  ASSERT_TRUE(s->wait_for_text("Press [RETURN] to continue...")) << s->dump();
  EXPECT_TRUE(s->console().contains("Homestead")) << s->dump();
  // The base list holds the screen until RETURN, so it has to be closed before the next command is
  // typed.
  s->key(key_code::enter);

  run_steps(*s, {{"aba", " Colony abandoned."}});
  c = stored_colony(dir);
  // An abandoned colony goes to the independents, not back to nobody, and the 2000 troops taken
  // aboard earlier stay with the ship.
  EXPECT_EQ(c.owner, owner_independent);
  EXPECT_FALSE(lists_home_colony(dir, 0));
  EXPECT_EQ(multinode::read_roster(dir, 0)->ship.mercenaries, 2000);
}

// A revolt on another node takes the colony and its entry in the stored list: BAS then lists
// what is stored, not the list this node read at login.
TEST_F(PlanetCommands, AColonyLostOnAnotherNodeLeavesTheBaseList) {
  seed_colony(dir, home_colony_of(owner_nobody, port_open_to_all));
  seed_home_planet(dir, home_colony, 0);
  run_steps(*s, {{"col", " Colony established."}});
  ASSERT_TRUE(multinode::update_colony_locked(
      dir, home_colony, [](colony_record& c) { c.owner = owner_independent; }));
  // The entry is overwritten with no_colony, not removed, so the other entries of the list keep
  // their places.
  ASSERT_TRUE(multinode::update_roster_locked(
      dir, 0, [](roster_record& r) { std::ranges::replace(r.colonies, home_colony, no_colony); }));
  run_steps(*s, {{"bas", ">> You have no bases <<"}});
}

TEST_F(PlanetCommands, SelfDestructOnlyAfterYes) {
  command(*s, "sel");
  ASSERT_TRUE(s->wait_for_text("Self-destruct? ")) << s->dump();
  s->type("n");
  // The first prompt must be gone before SEL is typed again; otherwise the second wait could be
  // satisfied by the old prompt and prove nothing.
  ASSERT_TRUE(s->wait_until([&] { return !s->console().contains("Self-destruct? "); }))
      << s->dump();
  command(*s, "sel");
  ASSERT_TRUE(s->wait_for_text("Self-destruct? ")) << s->dump();
  s->type("y");
  ASSERT_TRUE(s->wait_for_text("Your ship has just been destroyed.")) << s->dump();
  // The loss has to reach the roster file as well as the screen: the stored ship has no hull
  // points left.
  EXPECT_EQ(roster_slot(dir, 0).hull_points, 0);
}

// Two nodes founding on one planet at the same moment: one colony, one refusal.
TEST(PlanetCommandsRace, TwoNodesFoundingOnOnePlanetGiveOneColony) {
  game_dir dir;
  auto first = pilot_in_orbit(dir);
  ASSERT_TRUE(first->wait_for_text("In orbit above Planet 0.")) << first->dump();
  auto second = new_pilot_in_orbit(dir, "Race Tester", "Bea Quick", "Swift");
  ASSERT_TRUE(second->wait_for_text("In orbit above Planet 0.")) << second->dump();
  // Seeded only once both pilots are in orbit, so neither can found the colony before the other is
  // ready.
  seed_colony(dir, home_colony_of(owner_nobody, port_open_to_all));
  seed_home_planet(dir, home_colony, 0);

  // Both lines are typed in full first and the two Enter keys follow back to back, which brings
  // the commands as close together as the test can.
  first->type("col");
  second->type("col");
  first->key(key_code::enter);
  second->key(key_code::enter);
  const auto answered = [](door_session& s) {
    return s.wait_until([&] {
      const std::string m = message_window(s);
      // Either answer ends the wait, since which node wins is left open.
      return m == " Colony established." || m == ">> Planet must be uninhabited <<";
    });
  };
  ASSERT_TRUE(answered(*first)) << first->dump();
  ASSERT_TRUE(answered(*second)) << second->dump();
  const bool first_won = message_window(*first) == " Colony established.";
  const bool second_won = message_window(*second) == " Colony established.";
  // Two unequal flags mean exactly one winner; both founding or both refused would fail here.
  EXPECT_NE(first_won, second_won);
  const colony_record c = stored_colony(dir);
  // The first pilot holds slot 0 and the second slot 1, so the stored owner and both colony lists
  // must name the same winner as the screens.
  EXPECT_EQ(c.owner, first_won ? 0 : 1);
  EXPECT_EQ(lists_home_colony(dir, 0), first_won);
  EXPECT_EQ(lists_home_colony(dir, 1), second_won);
  for (auto* s : {first.get(), second.get()}) {
    s->hang_up();
    s->wait_exit(10s);
  }
}

}  // namespace
}  // namespace e2e
