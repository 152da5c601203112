// Login, new pilots and Central Command as a local caller sees them.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// Plays single calls through the local console, from the login prompt to the exit, a dropped line
// or a kill, and then reads the game files to see what the call left behind. Tests that need an
// existing player first register one in a complete call and then start a second one for him. Slots
// are given in order of registration, so the first pilot is checked in slot 0 and the second in
// slot 1. Files are edited directly just while no node is running.
class Login : public ::testing::Test {
 protected:
  Login() { write_small_world(dir); }

  // Starts a call of an existing player and brings it to Central Command.
  std::unique_ptr<door_session> returning(const std::string& name) {
    auto s = start_login(dir, name);
    // A fatal ASSERT needs a function returning void, so a failure here is recorded and the
    // session is still handed back to the test.
    EXPECT_TRUE(reach_central_command(*s, false)) << s->dump();
    return s;
  }

  game_dir dir;
};

// Text on the screen that fits a whole row from the given column.
bool row_is(const door_session& s, int row, const std::string& text) {
  // Leading blanks are skipped and the rest must equal the text exactly, so a heading followed by
  // "(Sysop)" does not match the plain heading. A blank row gives false.
  const std::string shown = s.row_text(row);
  const std::size_t start = shown.find_first_not_of(' ');
  return start != std::string::npos && shown.substr(start) == text;
}

TEST_F(Login, NewPilotBuildsAShipAtArconisWithNoMoneyAndFindsItNextCall) {
  {
    const auto s = start_login(dir, "Jim Kirk");
    ASSERT_TRUE(s->wait_for_text("You print: Captain ")) << s->dump();
    EXPECT_TRUE(s->console().contains("Ah... a new pilot come to join the academy, eh?"));
    EXPECT_TRUE(s->console().contains("and a cup of coffee, and we'll be on our way."));
    // Typed in the wrong case on purpose: the door must show and store "Jim Kirk".
    s->type("jIM kIRK");
    s->key(key_code::enter);
    ASSERT_TRUE(s->wait_for_text("print your ship's name in my log.  Here ya")) << s->dump();
    EXPECT_TRUE(s->console().contains("You print: Captain Jim Kirk")) << s->dump();
    ASSERT_TRUE(s->wait_for_text("You print: USS "));
    s->type("enterprise");
    s->key(key_code::enter);
    ASSERT_TRUE(s->wait_for_text("Desired graphics: ")) << s->dump();
    EXPECT_TRUE(s->console().contains("You print: USS Enterprise"));
    s->type("1");
    ASSERT_TRUE(s->wait_for_text("Welcome to the Imperial Flight Academy")) << s->dump();
    ASSERT_TRUE(reach_central_command(*s)) << s->dump();
    EXPECT_TRUE(row_is(*s, 8, "C E N T R A L   C O M M A N D")) << s->dump();
    EXPECT_TRUE(s->console().contains("[B] Build your ship")) << s->dump();
    // A pilot without a ship is not offered the Flight Line; the item appears once the ship is
    // built.
    EXPECT_FALSE(s->console().contains("Flight Line"));

    s->type("F");  // not a key of this menu while there is no ship
    s->type("B");
    ASSERT_TRUE(s->wait_for_text("[R] Return to Central Command without building a ship"))
        << s->dump();
    EXPECT_TRUE(s->console().contains("Pick a planet to build your ship at:"));
    for (const char* item : {"<A> Arconis (Imperial World)", "[B] Beldarid (Imperial World)",
                             "[C] Corinthis (Imperial World)", "[D] Demmerand (Imperial World)",
                             "[R] Return to Central Command without building a ship"}) {
      EXPECT_TRUE(s->console().contains(item)) << item << s->dump();
    }
    s->type("A");
    ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
    ASSERT_TRUE(exit_game(*s)) << s->dump();
  }
  const index_view entry = index_slot(dir, 0);
  // The user name is kept in capitals, which lets a later login match in any case, while the
  // captain's and ship's names keep their capitalised form.
  EXPECT_EQ(entry.user_name, "JIM KIRK");
  EXPECT_EQ(entry.captain_name, "Jim Kirk");
  EXPECT_EQ(entry.ship_name, "Enterprise");
  EXPECT_EQ(entry.team, 20);
  const roster_view saved = roster_slot(dir, 0);
  EXPECT_EQ(saved.user_name, "JIM KIRK");
  EXPECT_EQ(saved.in_use, 0);
  // The call in which the pilot registers counts as his first, so the return below brings the
  // count to 2.
  EXPECT_EQ(saved.total_calls, 1);
  EXPECT_EQ(saved.bank_credits, 0.0);
  EXPECT_EQ(saved.explored_system_0, 1);
  // System 0 and planet 0 are Arconis, the world chosen with A above.
  EXPECT_EQ(saved.ship_system, 0);
  EXPECT_EQ(saved.ship_planet, 0);
  EXPECT_EQ(saved.ship_x, home_world_x);
  EXPECT_EQ(saved.ship_y, home_world_y);
  EXPECT_EQ(saved.hulls, 3);
  EXPECT_EQ(saved.hull_points, 300);
  // Leaving rewrote the vote standings.
  EXPECT_NE(read_bytes(dir, "VLPScore.DAT").find("Jim Kirk"), std::string::npos);

  // The drop file or login prompt may spell the name in any case.
  const auto again = returning("jim KIRK");
  EXPECT_FALSE(again->console().contains("new pilot"));
  EXPECT_TRUE(again->console().contains("[F] Flight Line")) << again->dump();
  EXPECT_TRUE(exit_game(*again));
  EXPECT_EQ(roster_slot(dir, 0).total_calls, 2);
  EXPECT_EQ(roster_slot(dir, 0).in_use, 0);
}

TEST_F(Login, TakenCaptainAndShipNamesAreRefusedUntilFreeOnesAreGiven) {
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "jim kirk", "enterprise"));
  const auto s = start_login(dir, "Rhea Tarn");
  ASSERT_TRUE(s->wait_for_text("You print: Captain ")) << s->dump();
  // The name is stored as "Jim Kirk" and typed here in capitals, so the clash must be found
  // whatever case the caller uses.
  s->type("JIM KIRK");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("You print: Captain Jim Kirk")) << s->dump();
  ASSERT_TRUE(s->wait_for_text("\"Jim Kirk\".  You'll have to pick something else.")) << s->dump();
  EXPECT_TRUE(s->console().contains(
      "Wait just a second!  There's already a pilot around here who goes by"));
  // The refusal leaves the caller at the question, so a new name can be typed without logging in
  // again. The ship's name below works the same way.
  s->type("rhea tarn");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("You print: USS ")) << s->dump();
  s->type("ENTERPRISE");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("So, which is it?")) << s->dump();
  EXPECT_TRUE(s->console().contains("Hold on!  The USS Enterprise belongs to"));
  EXPECT_TRUE(s->console().contains("Captain Jim Kirk!  You'll have to choose another."));
  s->type("kestrel");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("Desired graphics: ")) << s->dump();
  s->type("1");
  ASSERT_TRUE(reach_central_command(*s)) << s->dump();
  ASSERT_TRUE(exit_game(*s));
  // Slot 1 must hold the names that were finally accepted, with the refused attempts leaving no
  // trace.
  EXPECT_EQ(index_slot(dir, 1).captain_name, "Rhea Tarn");
  EXPECT_EQ(index_slot(dir, 1).ship_name, "Kestrel");
}

TEST_F(Login, SecondLoginOfAPlayerInTheGameIsRefusedAndChangesNothing) {
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  const auto first = returning("Jim Kirk");
  // The copies are taken once the first node has reached Central Command, because its own login
  // writes the in-use flag and the call count. Taken earlier, they would differ for a reason
  // unrelated to the second login.
  const std::string roster_before = read_bytes(dir, "VLRoster.DAT");
  const std::string index_before = read_bytes(dir, "VLIndex.DAT");

  const auto second = start_login(dir, "JIM KIRK");
  ASSERT_TRUE(second->wait_for_text("You are already logged in on another node."))
      << second->dump();
  second->type(" ");
  EXPECT_EQ(second->wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir, "VLRoster.DAT"), roster_before);
  EXPECT_EQ(read_bytes(dir, "VLIndex.DAT"), index_before);

  // The first node plays on.
  first->type("I");
  ASSERT_TRUE(first->wait_for_text("[R] Return to Central Command")) << first->dump();
  first->type("R");
  ASSERT_TRUE(first->wait_for_text("[E] Exit Void Lancer"));
  EXPECT_TRUE(exit_game(*first));
  // One call from registering and one from the first node; the refused login is not counted.
  EXPECT_EQ(roster_slot(dir, 0).total_calls, 2);
}

TEST_F(Login, FullRosterTurnsANewCallerAwayAndChangesNoFile) {
  dir.write_file("VOIDLNCR.CFG", "MAX_PLAYERS = 5\r\n");
  const char* const names[] = {"Ann Able", "Bob Baker", "Cy Cole", "Di Dunn", "Ed Eck"};
  // The five pilots register one after another, each gone before the next starts, so the roster is
  // filled without a race.
  for (const char* name : names) ASSERT_TRUE(register_and_leave(dir, name, name, name));
  const std::string roster_before = read_bytes(dir, "VLRoster.DAT");
  const std::string index_before = read_bytes(dir, "VLIndex.DAT");
  // Four bytes followed by five entries of 74 bytes make 374, so the index is exactly full for
  // MAX_PLAYERS = 5.
  EXPECT_EQ(index_before.size(), 4u + 5 * 74);

  const auto s = start_login(dir, "Fay Fox");
  ASSERT_TRUE(s->wait_for_text("Sorry, but the roster file is filled.")) << s->dump();
  s->type(" ");
  EXPECT_EQ(s->wait_exit(), 0);
  // The raw output is searched and not the screen, since a greeting that was shown and then
  // cleared would be gone from the screen.
  EXPECT_EQ(s->raw().find("new pilot"), std::string::npos);
  EXPECT_EQ(read_bytes(dir, "VLRoster.DAT"), roster_before);
  EXPECT_EQ(read_bytes(dir, "VLIndex.DAT"), index_before);
  EXPECT_NE(read_bytes(dir, "VOIDLNCR.ERR").find("Sorry, but the roster file is filled."),
            std::string::npos);
}

TEST_F(Login, SysopNameIsRecognisedInAnotherLetterCase) {
  dir.write_file("VOIDLNCR.CFG", "SYSOP2_NAME = rhea TARN\r\n");
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  const auto player = returning("Jim Kirk");
  // The whole row has to match, so this fails if an ordinary player is given the "(Sysop)"
  // heading.
  EXPECT_TRUE(row_is(*player, 8, "C E N T R A L   C O M M A N D")) << player->dump();
  EXPECT_TRUE(exit_game(*player));

  const auto sysop = start_login(dir, "Rhea Tarn");
  ASSERT_TRUE(register_pilot(*sysop, "Rhea Tarn", "Kestrel")) << sysop->dump();
  ASSERT_TRUE(reach_central_command(*sysop)) << sysop->dump();
  EXPECT_TRUE(row_is(*sysop, 8, "C E N T R A L   C O M M A N D  (Sysop)")) << sysop->dump();
  EXPECT_TRUE(exit_game(*sysop));
}

TEST_F(Login, DroppedLineSavesAPlayerInTheGameAndNothingOfAHalfRegisteredOne) {
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  {
    const auto s = returning("Jim Kirk");
    // The player is at Central Command with his in-use flag set. The door must notice the lost
    // line, clear the flag and save the call, and still exit with 0.
    s->hang_up();
    EXPECT_EQ(s->wait_exit(), 0);
  }
  const roster_view saved = roster_slot(dir, 0);
  EXPECT_EQ(saved.in_use, 0);
  EXPECT_EQ(saved.total_calls, 2);

  const std::string index_before = read_bytes(dir, "VLIndex.DAT");
  {
    const auto s = start_login(dir, "Rhea Tarn");
    ASSERT_TRUE(s->wait_for_text("You print: Captain ")) << s->dump();
    s->type("Rhea Tarn");
    s->key(key_code::enter);
    ASSERT_TRUE(s->wait_for_text("You print: USS ")) << s->dump();
    // The line drops at the ship's name, before the graphics question whose answer claims a slot,
    // so the index must stay byte for byte the same.
    s->hang_up();
    EXPECT_EQ(s->wait_exit(), 0);
  }
  EXPECT_EQ(read_bytes(dir, "VLIndex.DAT"), index_before);
  // This note is logged when a login finds a flag left by a dead node; its absence shows that the
  // hang-up cleared the flag itself.
  EXPECT_EQ(read_bytes(dir, "VOIDLNCR.ERR").find("In-use flag"), std::string::npos);
}

TEST_F(Login, InUseFlagOfANodeThatDiedLetsThePlayerBackIn) {
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  {
    const auto crashed = returning("Jim Kirk");
    // SIGKILL cannot be caught, so the node gets no chance to clear its flag or save anything.
    crashed->send_signal(SIGKILL);
    // Waiting makes sure the process is gone before the next login judges whether the flag's owner
    // still lives. The status is ignored because a killed process has no normal exit code.
    crashed->wait_exit();
  }
  // Without a flag left behind, the login below would succeed for the ordinary reason and prove
  // nothing.
  ASSERT_EQ(roster_slot(dir, 0).in_use, 1);

  const auto s = returning("Jim Kirk");
  EXPECT_TRUE(s->console().contains("C E N T R A L   C O M M A N D")) << s->dump();
  EXPECT_NE(read_bytes(dir, "VOIDLNCR.ERR").find("In-use flag of JIM KIRK was left by a node"),
            std::string::npos);
  EXPECT_TRUE(exit_game(*s));
  EXPECT_EQ(roster_slot(dir, 0).in_use, 0);
}

// A blank name would take a slot that still looks free; the prompt comes again instead.
TEST_F(Login, ABlankLoginIsAskedAgain) {
  door_session s(game_options(dir));
  ASSERT_TRUE(type_login(s, "   "));
  const auto prompts = [&s] {
    int count = 0;
    // Stepping one character past each hit keeps the search from finding the same prompt again.
    // The raw output is counted because it keeps the first prompt even if the screen is redrawn.
    for (std::size_t at = 0; (at = s.raw().find("Please enter login: ", at)) != std::string::npos;
         ++at) {
      ++count;
    }
    return count;
  };
  // The first prompt was answered with blanks, so a count of two means that the question was put
  // again.
  ASSERT_TRUE(s.console().wait_until([&] { return prompts() == 2; })) << s.dump();
  s.type("Jim Kirk");
  s.key(key_code::enter);
  ASSERT_TRUE(s.wait_for_text("You print: Captain ")) << s.dump();
  s.hang_up();
  EXPECT_EQ(s.wait_exit(), 0);
}

// The count of calls stops at its largest value instead of turning negative.
TEST_F(Login, TheCallCountStopsAtItsLargestValue) {
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  constexpr int total_calls_offset = 41;
  for (int byte = 0; byte < 4; ++byte) {
    // The count is stored with its lowest byte first, so ff ff ff 7f reads as 0x7fffffff, or
    // 2147483647. The next call would push it past the range of a signed 32-bit number.
    poke_roster_byte(dir, 0, total_calls_offset + byte, byte == 3 ? 0x7f : 0xff);
  }
  const auto s = returning("Jim Kirk");
  EXPECT_TRUE(exit_game(*s));
  EXPECT_EQ(roster_slot(dir, 0).total_calls, 2147483647);
}

// A node killed between a conquest's stores leaves a Captain's list and the colony file apart:
// his next login settles the list from the colony file and notes that in the error log.
TEST_F(Login, TheNextLoginSettlesAColonyListThatAKilledNodeLeftApartFromTheColonyFile) {
  using multinode::decode_at;
  using multinode::encode_at;
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  std::string roster = read_bytes(dir, "VLRoster.DAT");
  auto jim = decode_at<roster_record>(roster, 0);
  // The list now claims colony 1, which the colony file written below gives to nobody.
  jim.colonies[0] = 1;  // nobody's
  encode_at(roster, 0, jim);
  dir.write_file("VLRoster.DAT", roster);
  std::string stars = read_bytes(dir, "VLStars.DAT");
  auto header = decode_at<stars_header>(stars, 0);
  // The count must agree with the three colony records written below.
  header.colony_count = 3;
  encode_at(stars, 0, header);
  dir.write_file("VLStars.DAT", stars);
  // Colony 1 is nobody's; colony 2 is Jim's, missing from his list.
  std::string colonies(3 * colony_record::size, '\0');
  // The position is the colony's number and the value its owner: colony 1 has -1 for nobody, and
  // colony 2 has 0, which is Jim's roster slot.
  const std::int16_t owners[] = {-3, -1, 0};
  for (std::int16_t number = 0; number < 3; ++number) {
    colony_record c;
    c.number = number;
    c.owner = owners[number];
    encode_at(colonies, static_cast<std::size_t>(number) * colony_record::size, c);
  }
  dir.write_file("VLColony.DAT", colonies);

  const auto s = returning("Jim Kirk");
  EXPECT_TRUE(exit_game(*s));
  const auto settled = decode_at<roster_record>(read_bytes(dir, "VLRoster.DAT"), 0);
  // The false claim to colony 1 is cleared to -1, and the missing colony 2 is entered at position
  // 11, not in the entry just freed.
  EXPECT_EQ(settled.colonies[0], -1);
  EXPECT_EQ(settled.colonies[11], 2);
  EXPECT_NE(read_bytes(dir, "VOIDLNCR.ERR").find("Colony list of JIM KIRK was settled"),
            std::string::npos);
}

}  // namespace
}  // namespace e2e
