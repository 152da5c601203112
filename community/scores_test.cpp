#include "community/scores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "community/score_files.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"
#include "door/testing/fake_clock.h"
#include "tests/support/full_disk.h"
#include "tests/support/open_counter.h"
#include "tests/support/scratch_dir.h"

namespace {

// Five slots: Alice (slot 0) and Cy (slot 3) on the Red Giants, Bob (slot 2) alone on Solo,
// slots 1 and 4 free. Alice's colony adds 1005 votes; Cy's is deep in debt and adds nothing.
class scores_test : public ::testing::Test {
 protected:
  // The teams and the index are edited in memory as whole tables and saved once each, while
  // colonies and rosters are saved one record at a time through the current-record fields of
  // game().
  scores_test() {
    game() = game_state{};
    settings().max_players = 5;
    load_teams();
    add_team(0, "Red Giants", "RG", {0, 3});
    add_team(1, "Solo", "SOL", {2});
    store_teams();
    load_index();
    add_captain(0, "ALICE", "Alice", "Dawn Treader", 0);
    add_captain(2, "BOB", "Bob", "Rustbucket", no_team);
    add_captain(3, "CY", "Cy", "Starfall", 0);
    store_index();
    write_file("VLColony.DAT", std::string(colony_record::size * 2, '\0'));
    // Worth (100 x 0.05 + 10000 x 0.1) x 1.0 = 1005 votes to slot 0.
    add_colony(0, 0, 100.0, 10000.0, 1.0, 0.0);
    // Worth 100 x 0.1 = 10 less 1000000 x 1.5 of debt, which is far below zero and so counts as 0.
    // Cy still holds the colony, so it appears in his colony count.
    add_colony(1, 3, 0.0, 100.0, 1.0, 1000000.0);

    // Alice scores sqrt(100 + 300) = 20, (3 - 1 x 2) x 1000 = 1000 and 2 x 2500 = 5000, which
    // makes 6020, or 7025 with her colony.
    roster_record alice = captain_record(3, 1, 2, 0, 100.0, 300.0);
    alice.colonies[5] = 0;
    store_captain(0, alice);
    store_captain(2, captain_record(1, 3, 0, 0, 0.0, 0.0));
    // Cy scores sqrt(10000) = 100, 5 x 1000, 1 x 2500 and 123 of flight time, which makes 7723 and
    // puts him ahead of Alice despite his higher slot.
    roster_record cy = captain_record(5, 0, 1, 123, 0.0, 10000.0);
    cy.colonies[0] = 1;
    store_captain(3, cy);
    // Storing left the last captain and colony in memory. Clearing them keeps a test from passing
    // on leftovers instead of on what the files hold.
    game() = game_state{};
    game().colony_count = 2;
  }
  // The game state, the settings and the graphics mode are shared by the whole test program, so
  // each is put back for the next test.
  ~scores_test() override {
    game() = game_state{};
    settings() = game_settings{};
    set_graphics_mode(0);
  }

  // Changes the index in memory only; the constructor saves it afterwards. A captain's team stands
  // here and in the team's member list: the web rows take the flag from this one, while
  // score_teams adds up the list, so both must agree.
  static void add_captain(int slot, const char* user, const char* captain, const char* ship,
                          std::int16_t team) {
    index_entry& e = game().index[static_cast<std::size_t>(slot)];
    std::strcpy(e.user_name, user);
    std::strcpy(e.captain_name, captain);
    std::strcpy(e.ship_name, ship);
    e.team = team;
  }
  // Overwrites only as many leading member entries as are given; the others stay as load_teams
  // left them. The first member is the one shown as team leader, whatever the votes.
  static void add_team(int number, const char* name, const char* flag,
                       std::initializer_list<std::int16_t> members) {
    team_record& t = game().teams[static_cast<std::size_t>(number)];
    std::strcpy(t.name, name);
    std::strcpy(t.flag, flag);
    std::copy(members.begin(), members.end(), t.members.begin());
  }
  void add_colony(int number, std::int16_t owner, double mercenaries, double colonists,
                  double living, double loan) {
    colony_record& c = game().colony;
    c = colony_record{};
    c.owner = owner;
    c.number = static_cast<std::int16_t>(number);
    // Stamped with the fake clock's present time, so that update_colony, called during scoring,
    // finds no elapsed time to apply and the votes stay exactly predictable.
    c.last_update = static_cast<std::int32_t>(time.clock.wall_time());
    c.mercenaries = mercenaries;
    c.colonists = colonists;
    c.living_standard = living;
    c.loan_left = loan;
    store_colony(number);
  }
  static roster_record captain_record(std::int16_t hulls, std::int16_t deaths, std::int16_t kills,
                                      std::int32_t flight_time, double credits, double bank) {
    roster_record r;
    // Colony 0 is a real colony, so unused entries need the no_colony marker rather than zero.
    r.colonies.fill(no_colony);
    r.ship.hulls = hulls;
    r.deaths = deaths;
    r.kills = kills;
    r.flight_time = flight_time;
    r.ship.credits = credits;
    r.bank_credits = bank;
    return r;
  }
  // store_roster saves the current roster under the current slot, so both are set first. The
  // caller's current player is replaced.
  static void store_captain(int slot, const roster_record& r) {
    game().current_slot = static_cast<std::int16_t>(slot);
    game().roster = r;
    store_roster();
  }

  // Members are built before the constructor body runs, so the directory and the clock are in
  // place when it stores its first record.
  scratch_dir dir;
  scoped_fake_clock time{10, 0, 0};
};

// The table cases hold no colonies and so test the formula alone. The second gives (1 - 3 x 2) x
// 1000 = -5000, which must come out as 0.
TEST_F(scores_test, captain_votes_from_money_hulls_kills_and_colonies) {
  const struct {
    const char* name;
    roster_record record;
    double votes;
  } cases[] = {
      {"sqrt(400) + (3 - 2) x 1000 + 2 x 2500", captain_record(3, 1, 2, 0, 100.0, 300.0), 6020.0},
      {"three times destroyed with one hull", captain_record(1, 3, 0, 0, 0.0, 0.0), 0.0},
      {"flight time counts", captain_record(0, 0, 0, 777, 0.0, 0.0), 777.0},
  };
  for (const auto& k : cases) {
    EXPECT_DOUBLE_EQ(captain_votes(k.record, 0), k.votes) << k.name;
  }
  roster_record r = captain_record(3, 1, 2, 0, 100.0, 300.0);
  r.colonies[2] = 0;
  // Colony 1 belongs to slot 3, so listing it here must change nothing; only colony 0 adds its
  // 1005.
  r.colonies[7] = 1;
  EXPECT_DOUBLE_EQ(captain_votes(r, 0), 6020.0 + 1005.0) << "(100 x 0.05 + 10000 x 0.1) x 1.0";
}

// A colony taken on another node leaves the list only when the owner's node stores it; until
// then its entry counts for nothing, nor does a number outside the galaxy.
TEST_F(scores_test, entries_of_colonies_the_captain_no_longer_owns_count_as_empty) {
  roster_record r = captain_record(3, 1, 2, 0, 100.0, 300.0);
  r.colonies[0] = 0;
  EXPECT_DOUBLE_EQ(captain_votes(r, 2), 6020.0) << "colony 0 belongs to slot 0";
  // With two colonies, 2 is the first number past the end; 999 and -7 lie further out on either
  // side.
  r.colonies = {2,         999,       -7,        no_colony, no_colony, no_colony,
                no_colony, no_colony, no_colony, no_colony, no_colony, no_colony};
  EXPECT_DOUBLE_EQ(captain_votes(r, 0), 6020.0);
}

// However many colonies the Captains hold, the standings go through one open of the colony file.
TEST_F(scores_test, the_standings_open_the_colony_file_once) {
  open_counter colony_opens("VLColony.DAT");
  ASSERT_EQ(colony_opens.opens(), 0);
  compute_scores();
  EXPECT_EQ(colony_opens.opens(), 1);
}

// The free slots 1 and 4 must take up no rank. The Red Giants' total is 7025 + 7723 = 14748, and
// Alice leads them as first member although Cy has more votes.
TEST_F(scores_test, plain_files_rank_captains_and_teams_by_votes) {
  compute_scores();
  EXPECT_EQ(read_file("VLPScore.DAT"),
            "Last Updated: Jan 15 2024\r\n\r\n"
            "    V O I D   L A N C E R   I N D I V I D U A L   V O T E   S T A N D I N G S\r\n\r\n"
            "          Captain's Name            Starship    Kills Died  Ratio    Votes\r\n"
            "   ------------------------------ ------------- ----- ---- ------- ------------\r\n"
            " 1 Cy                       (RG ) Starfall          1    0   1:0           7723\r\n"
            " 2 Alice                    (RG ) Dawn Treader      2    1   2:1           7025\r\n"
            " 3 Bob                            Rustbucket        0    3   0:3              0\r\n"
            "\r\n");
  EXPECT_EQ(read_file("VLTScore.DAT"),
            "Last Updated: Jan 15 2024\r\n\r\n"
            "            V O I D   L A N C E R   T E A M   V O T E   S T A N D I N G S\r\n\r\n"
            "        Team's Name           Team Leader's Name       Team Flag      Votes\r\n"
            "    --------------------   -------------------------   ---------   ------------\r\n"
            " 1  Red Giants             Alice                          RG              14748\r\n"
            " 2  Solo                   Bob                            SOL                 0\r\n"
            "\r\n");
}

TEST_F(scores_test, colour_files_carry_colours_even_for_a_plain_caller) {
  set_graphics_mode(0);
  compute_scores();
  EXPECT_EQ(graphics_mode(), 0);
  const std::string plain = read_file("VLPScore.DAT") + read_file("VLTScore.DAT");
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  const std::string colour = read_file("VLPCScor.DAT");
  // Searching backwards from position 0 can match only at the very start, so this demands that the
  // file begin with this text.
  EXPECT_EQ(colour.rfind("\x1b[0;33mLast Updated: Jan 15 2024\r\n\r\n\x1b[0;37m    V O I D", 0),
            0U);
  EXPECT_NE(colour.find("\x1b[0;37m 1\x1b[0;36m Cy                       (RG ) Starfall          1"
                        "    0   1:0   \x1b[0;1;37m        7723\r\n"),
            std::string::npos);
  EXPECT_NE(read_file("VLTCScor.DAT")
                .find("\x1b[0;37m 2\x1b[0;36m  Solo                   Bob                       "
                      "     SOL      \x1b[0;1;37m           0\r\n"),
            std::string::npos);
}

TEST_F(scores_test, an_unwritable_file_is_logged_and_the_others_still_written) {
  // A directory under the file's name makes opening it for writing fail, whatever rights the test
  // runs with.
  std::filesystem::create_directory("VLPScore.DAT");
  compute_scores();
  EXPECT_NE(read_file("Error.log").find("Cannot open the individual scores file: "),
            std::string::npos);
  for (const char* name : {"VLTScore.DAT", "VLPCScor.DAT", "VLTCScor.DAT"}) {
    EXPECT_NE(read_file(name).find("Last Updated"), std::string::npos) << name;
  }
}

TEST_F(scores_test, configured_names_are_used) {
  std::strcpy(settings().player_scores_file, "players.txt");
  std::strcpy(settings().color_team_scores_file, "teams.ans");
  compute_scores();
  EXPECT_TRUE(std::filesystem::exists("players.txt"));
  EXPECT_TRUE(std::filesystem::exists("teams.ans"));
  EXPECT_FALSE(std::filesystem::exists("VLPScore.DAT"));
}

// The web standings carry names callers chose, so nothing in them may reach the page as markup.
TEST_F(scores_test, web_standings_rank_everyone_and_escape_hostile_names) {
  load_index();
  std::strcpy(game().index[0].captain_name, "<b>\"Al\"</b>");
  store_index();
  compute_scores();
  const std::string json = read_file("VLStand.json");
  EXPECT_NE(json.find("{\"rank\": 1, \"captain\": \"Cy\", \"ship\": \"Starfall\", "
                      "\"team\": \"RG\", \"votes\": 7723, \"kills\": 1, \"deaths\": 0, "
                      "\"colonies\": 1}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"captain\": \"\\u003cb\\u003e\\\"Al\\\"\\u003c/b\\u003e\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"rank\": 1, \"team\": \"Red Giants\", \"flag\": \"RG\", "
                      "\"leader\": \"\\u003cb\\u003e"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"votes\": 14748, \"kills\": 3, \"colonies\": 2}"), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"colonies\": [\n    {\"number\": 0, \"system\": 0, \"planet\": 0, "
                      "\"name\": \"\", \"held_by\": \"captain\", \"owner\": \"\\u003cb"),
            std::string::npos)
      << json;
  const std::string html = read_file("VLStand.html");
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td class=\"num\">2</td><td>&lt;b&gt;&quot;Al&quot;&lt;/b&gt;<span "
                      "class=\"flag\" style=\"background:hsl(0,80%,62%)\">RG</span></td><td>"
                      "Dawn Treader"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<title>, &lt;b&gt;&quot;Al&quot;&lt;/b&gt; (Red Giants)</title>"),
            std::string::npos)
      << html;
}

// Other players are read into a scratch record: the current one, stored or not, stays.
TEST_F(scores_test, the_current_player_is_kept) {
  game().current_slot = 2;
  load_roster();
  // This change is never stored, so reading slot 2 from disk over the current record would lose
  // it.
  game().roster.kills = 99;
  // The encoded bytes cover the whole stored record, not just the kills.
  const record_bytes<roster_record> held = encode(game().roster);
  compute_scores();
  EXPECT_EQ(game().current_slot, 2);
  EXPECT_EQ(encode(game().roster), held);
}

// Standings that cannot be written for a full disk stay as they were, and the failure is logged
// where there is room for the log.
TEST(score_files_full_disk, StandingsThatRunOutOfDiskKeepTheOldFiles) {
  full_disk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  scoped_fake_clock time{10, 0, 0};
  game() = game_state{};
  settings().max_players = 1;
  // A single unused entry gives files with headings but no rows, which is enough since the date
  // line tells old from new.
  const score_entry none[] = {{-1, 0.0, 0, 0}};
  write_score_files(none, none);
  const std::vector<std::string> names = full_disk::names();
  std::vector<std::string> old;
  old.reserve(names.size());
  for (const std::string& name : names) old.push_back(read_file(name));
  // Moves the date on by 1000 days, so a second write that got through would leave different
  // contents.
  time.clock.advance(std::int64_t{86400} * 1000);
  disk.fill();
  write_score_files(none, none);
  disk.make_room();
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(read_file(names[i]), old[i]) << names[i];
  // The four score files and the two web standings. The same count after the failed write shows
  // that no partial file was left beside them.
  EXPECT_EQ(names.size(), 6U);
  EXPECT_EQ(full_disk::names().size(), 6U);
  settings() = game_settings{};
}

}  // namespace
