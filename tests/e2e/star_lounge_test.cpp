// The Star Lounge between callers on two nodes of one game directory: a team founded on one
// node, its offer answered on the other, team messages both ways; and the status download
// over a caller's line, received by the real rz.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/file_bytes.h"
#include "tests/e2e/multinode_node.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

// Each of these texts stands on one screen of the door, so waiting for it tells that the screen
// has been reached and takes the next key.
constexpr std::string_view central = "[E] Exit Void Lancer";
constexpr std::string_view lounge = "[R] Return to Central Command";
constexpr std::string_view message_center = "[R] Return to the Star Lounge";
constexpr std::string_view reader_bar = "[S] Start at #  [Q] Quit";

// From the title screen (and any new-message notices) to Central Command.
bool enter_game(terminal& t) {
  // The title takes one key. What follows is either Central Command or a notice of new messages,
  // so the wait below accepts both; waiting for Central Command alone would fail for a Captain
  // with mail.
  if (!t.wait_for_text("Press any key to continue...")) return false;
  t.type(" ");
  if (!t.wait_until([&] { return t.contains(central) || t.contains("new message"); })) {
    return false;
  }
  // Only a notice needs a further key. Typed at Central Command, the space would go to the menu
  // instead.
  if (!t.contains(central)) t.type(" ");
  return t.wait_for_text(central);
}

// Sends key as it stands, without an Enter, and then waits for the text that proves the door acted
// on it. Tests chain these calls so that no key is typed before the screen it is meant for has
// come; false means the text never came.
bool choose(terminal& t, std::string_view key, std::string_view then) {
  t.type(key);
  return t.wait_for_text(then);
}

// The names in a zip archive's central directory.
std::vector<std::string> archive_names(const std::string& zip) {
  // Marks a central directory header. The local header before each file's data ends in other bytes
  // (03 04), so a file is not listed twice.
  constexpr std::string_view entry_signature = "PK\x01\x02";
  std::vector<std::string> names;
  // The fixed part of a header is 46 bytes, and a header cut off before its end stops the loop.
  // The next search starts behind the fixed part and runs over the name and the variable fields to
  // the following header.
  for (std::size_t at = zip.find(entry_signature); at != std::string::npos && at + 46 <= zip.size();
       at = zip.find(entry_signature, at + 46)) {
    // The name's length is a two-byte little-endian number at offset 28, and the name itself
    // follows the fixed part. For VLPScore.DAT the length is 12, so the name is the 12 bytes from
    // at + 46.
    const auto length = static_cast<std::size_t>(get_le(zip, at + 28, 2));
    names.push_back(zip.substr(at + 46, length));
  }
  return names;
}

// Sets an environment variable for the programs a test starts, and puts it back afterwards.
class environment_setting {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. name
  // is kept as a pointer, so it must outlive the object; a string literal does.
  environment_setting(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    // Tells a variable that was set but empty from one that was not set at all: the destructor
    // gives the first its empty value back and removes the second.
    had_ = old != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~environment_setting() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, and perhaps while the first object's setting
  // is still meant to hold.
  environment_setting(const environment_setting&) = delete;
  environment_setting& operator=(const environment_setting&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Seeds a fresh world with two veterans for each test. The sessions are locals of the test body,
// so they are gone before the fixture's directory is.
class StarLounge : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // A fatal failure here makes GoogleTest skip the test body, so no node starts on a half-made
    // world.
    ASSERT_TRUE(seed_world(dir, pilots, why)) << why;
  }

  // Starts a node for the pilot and walks it to the Star Lounge. The checks are EXPECT because
  // ASSERT cannot be used in a function that returns a value; the session comes back even when a
  // step failed, and the caller's next wait then fails too.
  std::unique_ptr<door_session> enter(int node, const pilot& p) {
    auto session = start_node(dir, node, line_type::socket, p.user);
    EXPECT_TRUE(enter_game(session->line())) << session->line().dump();
    EXPECT_TRUE(choose(session->line(), "S", lounge)) << session->line().dump();
    return session;
  }

  game_dir dir;
  std::vector<pilot> pilots = make_pilots(2, 0);
};

TEST_F(StarLounge, AnOfferSentOnOneNodeIsAcceptedOnTheOtherAndTheTeamTalks) {
  // Both nodes stay open for the whole test, so what one Captain does must reach the other through
  // the game directory and not through a fresh start.
  const auto leader_node = enter(1, pilots[0]);
  const auto member_node = enter(2, pilots[1]);
  terminal& leader = leader_node->line();
  terminal& member = member_node->line();

  // The leader founds a team and sends an offer.
  ASSERT_TRUE(choose(leader, "T", "[S] Start your own team")) << leader.dump();
  ASSERT_TRUE(choose(leader, "S", "What would you like to call your team? ")) << leader.dump();
  // Typed in small letters on purpose: the offer, the editor and the standings are expected to
  // show Star Fleet.
  leader.type("star fleet\r");
  ASSERT_TRUE(leader.wait_for_text("(3 character identifier)? ")) << leader.dump();
  leader.type("SF1\r");
  ASSERT_TRUE(leader.wait_for_text("(Team Leader)")) << leader.dump();
  ASSERT_TRUE(choose(leader, "S", "Who would you like to send an offer to")) << leader.dump();
  // The Captain is found whatever the case of the typed name; the question that follows gives the
  // registered spelling.
  leader.type("admiral 02\r");
  ASSERT_TRUE(leader.wait_for_text("Send an offer to Captain Admiral 02 (Y/N)? ")) << leader.dump();
  leader.type("Y");
  ASSERT_TRUE(leader.wait_for_text("The offer has been sent.")) << leader.dump();
  leader.type(" ");
  ASSERT_TRUE(choose(leader, "R", lounge)) << leader.dump();

  // The other Captain finds it in the Message Center and accepts.
  ASSERT_TRUE(choose(member, "M", message_center)) << member.dump();
  ASSERT_TRUE(choose(member, "V", "Accept the offer (Y/N)? ")) << member.dump();
  EXPECT_TRUE(member.contains("The team leader of Star Fleet,")) << member.dump();
  EXPECT_TRUE(member.contains("Captain Admiral 01 (Team Leader)")) << member.dump();
  member.type("Y");
  ASSERT_TRUE(member.wait_for_text("No more messages.")) << member.dump();
  // The first team of a fresh world has number 0. Index slots follow the order of pilots, so slot
  // 0 is the leader and slot 1 the new member.
  EXPECT_EQ(read_index_entry(dir, 0)->team, 0);
  EXPECT_EQ(read_index_entry(dir, 1)->team, 0);

  // A message to the team, written with the editor.
  member.type("Q");
  ASSERT_TRUE(member.wait_for_text(message_center)) << member.dump();
  ASSERT_TRUE(choose(member, "S", "Send to All, Captain, or Team (A/C/T)? ")) << member.dump();
  ASSERT_TRUE(choose(member, "T", "Which Team (? = list, default = nobody)? ")) << member.dump();
  // The list interrupts the question, which has to come back after the pause so that the name can
  // still be given.
  member.type("?\r");
  ASSERT_TRUE(member.wait_for_text("Press any key to continue...")) << member.dump();
  EXPECT_TRUE(member.contains("Star Fleet"));
  member.type(" ");
  ASSERT_TRUE(member.wait_for_text("Which Team")) << member.dump();
  member.type("star fleet\r");
  ASSERT_TRUE(member.wait_for_text("[^Z] Exit, Save")) << member.dump();
  EXPECT_TRUE(member.contains("To  : Star Fleet (Team)")) << member.dump();
  // Control codes typed into the editor never reach the readers' screens.
  member.type(
      "Glad to be \x05\x12"
      "aboard.\x1a");
  // The closing \x1a is Ctrl-Z, which saves the message and leaves the editor. The literal is
  // split in two because a hex escape takes every hex digit that follows it: unsplit, \x12aboard
  // would begin with \x12ab.
  ASSERT_TRUE(member.wait_for_text(message_center)) << member.dump();

  // The leader reads the acceptance and the team message, and answers it.
  ASSERT_TRUE(choose(leader, "M", message_center)) << leader.dump();
  ASSERT_TRUE(choose(leader, "V", reader_bar)) << leader.dump();
  // Accepting the offer sent the leader a message of its own, ahead of the team message, so N is
  // needed to reach the latter.
  ASSERT_TRUE(leader.wait_for_text("Captain Admiral 02 has accepted your offer.")) << leader.dump();
  leader.type("N");
  // The unbroken sentence shows that the two control codes typed before "aboard" left nothing in
  // the text.
  ASSERT_TRUE(leader.wait_for_text("Glad to be aboard.")) << leader.dump();
  EXPECT_TRUE(leader.contains("Star Fleet (Team)")) << leader.dump();
  leader.type("R");
  ASSERT_TRUE(leader.wait_for_text("[^Z] Exit, Save")) << leader.dump();
  // The answer to a team message is addressed to the team and not to its sender alone, which is
  // why the member can read it at the end of the test.
  EXPECT_TRUE(leader.contains("To  : Star Fleet (Team)")) << leader.dump();
  leader.type("Welcome!\x1a");
  ASSERT_TRUE(leader.wait_for_text(reader_bar)) << leader.dump();
  leader.type("Q");
  ASSERT_TRUE(leader.wait_for_text(message_center)) << leader.dump();
  ASSERT_TRUE(choose(leader, "R", lounge)) << leader.dump();

  // Both Captains stand in the roster, and the team in the standings.
  ASSERT_TRUE(choose(leader, "T", "Display team rosters")) << leader.dump();
  ASSERT_TRUE(choose(leader, "D", "Which team do you want to view (default = 0")) << leader.dump();
  // An empty answer takes the default, team 0, the number checked in the index above.
  leader.type("\r");
  ASSERT_TRUE(leader.wait_for_text("  Admiral 02")) << leader.dump();
  EXPECT_TRUE(leader.contains("  Admiral 01 (Team Leader)")) << leader.dump();
  leader.type(" ");
  ASSERT_TRUE(leader.wait_for_text("A to abort")) << leader.dump();
  leader.type("A\r");
  ASSERT_TRUE(leader.wait_for_text("Display team rosters")) << leader.dump();
  ASSERT_TRUE(choose(leader, "R", lounge)) << leader.dump();

  ASSERT_TRUE(choose(member, "R", lounge)) << member.dump();
  ASSERT_TRUE(choose(member, "V", "[I] Individual Votes")) << member.dump();
  ASSERT_TRUE(choose(member, "T", "Press any key to continue...")) << member.dump();
  EXPECT_TRUE(member.contains("Star Fleet")) << member.dump();
  EXPECT_TRUE(member.contains("Admiral 01")) << member.dump();
  EXPECT_TRUE(member.contains("SF1")) << member.dump();
  member.type(" ");
  ASSERT_TRUE(choose(member, "R", lounge)) << member.dump();

  // The member reads on from his own team message to the leader's answer.
  ASSERT_TRUE(choose(member, "M", message_center)) << member.dump();
  ASSERT_TRUE(choose(member, "V", "Glad to be aboard.")) << member.dump();
  ASSERT_TRUE(choose(member, "N", "Welcome!")) << member.dump();
  EXPECT_TRUE(member.contains("From: Captain Admiral 01 (Team Leader)")) << member.dump();
}

// Founds a team from the Star Lounge up to the flag question; the flag is typed by the caller.
bool found_team_up_to_flag(terminal& t, const std::string& name) {
  // Both nodes of a test can be brought to the flag question first and then given their flags back
  // to back, so that the foundings fall together.
  if (!choose(t, "T", "[S] Start your own team") ||
      !choose(t, "S", "What would you like to call your team? ")) {
    return false;
  }
  t.type(name + "\r");
  return t.wait_for_text("(3 character identifier)? ");
}

// "?" lists every registered Captain below a blank line, and the question comes again.
TEST_F(StarLounge, TheCaptainListStandsBelowABlankLine) {
  const auto node = enter(1, pilots[0]);
  terminal& t = node->line();
  ASSERT_TRUE(choose(t, "M", message_center)) << t.dump();
  ASSERT_TRUE(choose(t, "S", "Send to All, Captain, or Team (A/C/T)? ")) << t.dump();
  ASSERT_TRUE(choose(t, "C", "Which Captain (? = list, default = nobody)? ")) << t.dump();
  t.type("?\r");
  ASSERT_TRUE(t.wait_for_text("Press any key to continue...")) << t.dump();
  // The list is written below the question, so its place is counted from the question's row: with
  // the question on row 5, row 6 is blank and the names stand on rows 7 and 8, in the order of
  // registration.
  int prompt = 0;
  while (prompt < 24 && t.row_text(prompt).find("Which Captain") == std::string::npos) ++prompt;
  EXPECT_EQ(t.row_text(prompt + 1), "") << t.dump();
  EXPECT_EQ(t.row_text(prompt + 2), "Admiral 01") << t.dump();
  EXPECT_EQ(t.row_text(prompt + 3), "Admiral 02") << t.dump();
  t.type(" ");
  ASSERT_TRUE(t.wait_for_text("Which Captain (? = list, default = nobody)? ")) << t.dump();
}

// A team needs a name and a flag: an empty answer, or a flag of blanks, is asked again with the
// refusal a taken one gets.
TEST_F(StarLounge, AnEmptyTeamNameOrABlankFlagIsRefused) {
  const auto node = enter(1, pilots[0]);
  terminal& t = node->line();
  ASSERT_TRUE(choose(t, "T", "[S] Start your own team")) << t.dump();
  ASSERT_TRUE(choose(t, "S", "What would you like to call your team? ")) << t.dump();
  t.type("\r");
  ASSERT_TRUE(t.wait_for_text("There's already a team by that name!")) << t.dump();
  t.type("blue sun\r");
  ASSERT_TRUE(t.wait_for_text("(3 character identifier)? ")) << t.dump();
  // Counts refusals in the whole byte stream. The first refusal may still be on the screen when
  // the second answer is given, so waiting for its text could be satisfied by the old one.
  const auto refusals = [&] {
    std::size_t count = 0;
    const std::string_view refusal = "There's already a team that uses that flag!";
    for (std::size_t at = t.raw().find(refusal); at != std::string::npos;
         at = t.raw().find(refusal, at + 1)) {
      ++count;
    }
    return count;
  };
  // The first pass sends a bare Enter and waits for one refusal in all, the second sends three
  // blanks and waits for two.
  for (const std::size_t refused : {1U, 2U}) {
    t.type(refused == 1 ? "\r" : "   \r");
    ASSERT_TRUE(t.wait_until([&] { return refusals() == refused; })) << t.dump();
  }
  // After two refusals the question still takes a proper flag and the team is founded.
  t.type("BS\r");
  ASSERT_TRUE(t.wait_for_text("(Team Leader)")) << t.dump();
}

// Starts from the leader's team menu and ends there again, once the pause after the offer has been
// dismissed.
bool send_offer(terminal& t, const std::string& captain) {
  if (!choose(t, "S", "Who would you like to send an offer to")) return false;
  t.type(captain + "\r");
  if (!t.wait_for_text("(Y/N)? ")) return false;
  t.type("Y");
  if (!t.wait_for_text("The offer has been sent.")) return false;
  t.type(" ");
  return t.wait_for_text("Leave your current team and disband it");
}

// Stops at the question without answering it, so that several members can be brought there before
// any of them accepts.
bool reach_offer(terminal& t) {
  return choose(t, "M", message_center) && choose(t, "V", "Accept the offer (Y/N)? ");
}

TEST(StarLoungeNodes, TeamsFoundedAndJoinedAtTheSameMomentOnFourNodesAllStand) {
  game_dir dir;
  const std::vector<pilot> pilots = make_pilots(4, 0);
  std::string why;
  ASSERT_TRUE(seed_world(dir, pilots, why)) << why;
  std::vector<std::unique_ptr<door_session>> nodes;
  for (int node = 0; node < 4; ++node) {
    // Nodes count from 1, pilots and index slots from 0: node 1 plays pilot 0.
    nodes.push_back(start_node(dir, node + 1, line_type::socket, pilots[node].user));
    terminal& t = nodes.back()->line();
    ASSERT_TRUE(enter_game(t) && choose(t, "S", lounge)) << t.dump();
  }
  terminal& first_leader = nodes[0]->line();
  terminal& second_leader = nodes[1]->line();
  // Both leaders stand at the flag question before either flag is sent. The two flags then go out
  // with no wait between them, so both nodes write the team and index files at about the same
  // time.
  ASSERT_TRUE(found_team_up_to_flag(first_leader, "Star Fleet")) << first_leader.dump();
  ASSERT_TRUE(found_team_up_to_flag(second_leader, "Dark Star")) << second_leader.dump();
  first_leader.type("SF1\r");
  second_leader.type("DS2\r");
  ASSERT_TRUE(first_leader.wait_for_text("(Team Leader)")) << first_leader.dump();
  ASSERT_TRUE(second_leader.wait_for_text("(Team Leader)")) << second_leader.dump();
  ASSERT_TRUE(send_offer(first_leader, "Admiral 03")) << first_leader.dump();
  ASSERT_TRUE(send_offer(second_leader, "Admiral 04")) << second_leader.dump();

  terminal& first_member = nodes[2]->line();
  terminal& second_member = nodes[3]->line();
  ASSERT_TRUE(reach_offer(first_member)) << first_member.dump();
  ASSERT_TRUE(reach_offer(second_member)) << second_member.dump();
  // The same again for joining: both answers are sent before either result is awaited.
  first_member.type("Y");
  second_member.type("Y");
  ASSERT_TRUE(first_member.wait_for_text("No more messages.")) << first_member.dump();
  ASSERT_TRUE(second_member.wait_for_text("No more messages.")) << second_member.dump();

  // Which leader took the lower team number depends on who was first.
  std::vector<int> team_of_slot(4);
  for (int slot = 0; slot < 4; ++slot) {
    team_of_slot[static_cast<std::size_t>(slot)] = read_index_entry(dir, slot)->team;
  }
  // Only the relation is checked, not the numbers: the leaders have different teams, and each
  // member, two slots above his leader, has his leader's team.
  EXPECT_NE(team_of_slot[0], team_of_slot[1]);
  EXPECT_EQ(team_of_slot[2], team_of_slot[0]);
  EXPECT_EQ(team_of_slot[3], team_of_slot[1]);
  // Two teams founded in a fresh world must fill the first two records, so no more is read.
  const auto teams = read_locked(dir, "VLTeams.DAT", 0, team_record::size * 2);
  ASSERT_TRUE(teams);
  for (int leader = 0; leader < 2; ++leader) {
    const int team = team_of_slot[static_cast<std::size_t>(leader)];
    // Checked before the number is used as an offset: anything but 0 or 1, such as a negative
    // number for no team, would point outside the two records read.
    ASSERT_TRUE(team == 0 || team == 1) << "leader " << leader;
    const auto record =
        decode_at<team_record>(*teams, static_cast<std::size_t>(team) * team_record::size);
    // The team's own record must agree with the index: the leader's slot comes first, then the
    // member who joined, so leader 0 is followed by 2 and leader 1 by 3. A write lost between the
    // nodes would show here.
    EXPECT_EQ(record.members[0], leader) << "team " << team;
    EXPECT_EQ(record.members[1], leader + 2) << "team " << team;
  }
}

// Adds to the lounge world a caller's download directory and a private TMPDIR, so that whatever a
// node leaves among its temporary files can be seen.
class StatusDownload : public StarLounge {
 protected:
  void SetUp() override {
    StarLounge::SetUp();
    // The setting is appended to the configuration, which keeps the rest as it was. It has to be
    // there before a test starts its node, as does the directory TMPDIR names.
    dir.write_file("VOIDLNCR.CFG", read_bytes(dir, "VOIDLNCR.CFG") + "DOWNLOAD_PACKAGE = ON\r\n");
    std::filesystem::create_directories(temporary);
    std::filesystem::create_directories(received);
  }

  // The node's private files are gone once the download ended, whatever happened.
  bool nothing_left_behind() const { return std::filesystem::is_empty(temporary); }

  // Members are initialised in the order of declaration: dir comes from the base class, and
  // temporary must stand before temporary_root, which uses it.
  std::filesystem::path temporary = dir / "node-temp";
  std::filesystem::path received = dir / "caller";
  // Set while the fixture is built, so every node a test starts inherits it; the old value returns
  // when the fixture is destroyed.
  environment_setting temporary_root{"TMPDIR", temporary.string()};
};

TEST_F(StatusDownload, TheArchiveOfTheStandingsAndExplorationArrivesOverZmodem) {
  const auto node = enter(1, pilots[0]);
  terminal& caller = node->line();
  ASSERT_TRUE(caller.contains("[D] Download Game Status")) << caller.dump();
  // The capital N marks the default, so the download needs an explicit Y.
  ASSERT_TRUE(choose(caller, "D", "Do you still want to download the file (y/N)? "))
      << caller.dump();
  EXPECT_TRUE(caller.contains("The file will be transfered using ZModem."));
  ASSERT_TRUE(choose(caller, "Y", "Initiating transfer...")) << caller.dump();
  EXPECT_TRUE(caller.contains("Generating STAT0.ZIP...please standby..."));
  // The caller's line is handed to rz, which writes into received; 0 means it ended without an
  // error.
  ASSERT_EQ(caller.lend_to({"rz"}, received, 30s), 0);
  ASSERT_TRUE(caller.wait_for_text(lounge)) << caller.dump();

  // The standings, the exploration report and one report per colony the veteran holds.
  const std::vector<std::string> names = archive_names(read_all(received / "STAT0.ZIP"));
  // Fatal because the comparison below takes an iterator three names in.
  ASSERT_GE(names.size(), 3U);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"VLPScore.DAT", "VLTScore.DAT", "VLEXP0.DAT"}));
  // A report brings its colony up to date, so a colony may revolt while the archive is made.
  const std::regex report_name("S[0-9]{1,3}P[0-7]\\.DAT");
  // Hence a range and not a fixed count: at least one colony report besides the three fixed files,
  // at most one for every colony the veteran was given.
  EXPECT_GE(names.size(), 4U);
  EXPECT_LE(names.size(), 3U + colonies_per_veteran);
  for (std::size_t i = 3; i < names.size(); ++i) {
    EXPECT_TRUE(std::regex_match(names[i], report_name)) << names[i];
  }
  EXPECT_TRUE(nothing_left_behind());
  // Both failure messages the other tests look for contain these words, so their absence covers
  // the archiving and the transfer.
  EXPECT_EQ(read_bytes(dir, "VOIDLNCR.ERR").find("status file"), std::string::npos);
}

TEST_F(StatusDownload, ACallerWhoHangsUpDuringTheTransferLeavesNoFilesBehind) {
  const auto node = enter(1, pilots[0]);
  terminal& caller = node->line();
  ASSERT_TRUE(choose(caller, "D", "Do you still want to download the file (y/N)? "))
      << caller.dump();
  ASSERT_TRUE(choose(caller, "Y", "Initiating transfer...")) << caller.dump();
  // The line drops only after the transfer was announced, when the archive is already made and
  // there are files to remove.
  caller.hang_up();
  // The node must have ended before the directory is looked at, or the clean-up could still be
  // under way. A lost caller is a normal end, so the exit code is 0.
  EXPECT_EQ(node->wait_exit(30s), 0);
  EXPECT_TRUE(nothing_left_behind());
  EXPECT_NE(read_bytes(dir, "VOIDLNCR.ERR").find("Failed to transfer the status file."),
            std::string::npos);
}

TEST_F(StatusDownload, AMissingArchiverIsReportedAndTheLoungeGoesOn) {
  // PATH names an existing but empty directory, so no archiver can be found by name. It must be
  // set before the node starts, because a running process keeps the environment it was given.
  const environment_setting no_programs{"PATH", received.string()};
  const auto node = enter(1, pilots[0]);
  terminal& caller = node->line();
  ASSERT_TRUE(choose(caller, "D", "Do you still want to download the file (y/N)? "))
      << caller.dump();
  ASSERT_TRUE(choose(caller, "Y", "Could not ZIP the status file.")) << caller.dump();
  // The failure must end the download before any transfer is announced to the caller.
  EXPECT_FALSE(caller.contains("Initiating transfer..."));
  // The message waits for a key, and the same session then goes on in the lounge.
  caller.type(" ");
  ASSERT_TRUE(caller.wait_for_text(lounge)) << caller.dump();
  EXPECT_NE(read_bytes(dir, "VOIDLNCR.ERR").find("Could not ZIP the status file."),
            std::string::npos);
  EXPECT_TRUE(nothing_left_behind());
}

}  // namespace
}  // namespace e2e::multinode
