/*
 * Checks the team rules on a small roster built in memory, with no files, screens or locks. Each
 * rule is called through tables(), and then the result, the team records and the index numbers are
 * compared, since a rule has to keep the last two in step. Table-driven tests build a new roster
 * for every case, so the change made by one case cannot decide the next. Refusals are checked for
 * leaving the teams as they were.
 */
#include "community/team_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/records_codec.h"

namespace {

constexpr std::size_t slots = 8;

// Team 0 "Red Comets" (RC1): leader 1, members 2 and 3. Team 2 "Blue Moons" (BM2): leader 4,
// member 5. Slots 0, 6 and 7 are on no team.
struct small_roster {
  std::array<team_record, team_count> teams{};
  std::array<index_entry, slots> index{};

  small_roster() {
    for (team_record& team : teams) team.members.fill(empty_member);
    for (index_entry& entry : index) entry.team = no_team;
    make_team(0, "Red Comets", "RC1", {1, 2, 3});
    make_team(2, "Blue Moons", "BM2", {4, 5});
  }

  // Writes both sides of a membership, the member entry and the index number; the first of members
  // becomes the leader.
  void make_team(int number, const char* name, const char* flag,
                 std::vector<std::int16_t> members) {
    team_record& team = teams[static_cast<std::size_t>(number)];
    std::strcpy(team.name, name);
    std::strcpy(team.flag, flag);
    for (std::size_t i = 0; i < members.size(); ++i) {
      team.members[i] = members[i];
      index[static_cast<std::size_t>(members[i])].team = static_cast<std::int16_t>(number);
    }
  }

  // The spans look into this roster's own arrays, so a rule changes the roster directly and the
  // tables are valid only as long as it lives.
  team_tables tables() { return {teams, index}; }
  std::int16_t team_of_slot(std::size_t slot) const { return index[slot].team; }
  bool holds(int team, std::int16_t slot) const {
    const auto& m = teams[static_cast<std::size_t>(team)].members;
    return std::find(m.begin(), m.end(), slot) != m.end();
  }
};

// Compares the encoded form of the records, which covers their stored fields at once; the index is
// not part of it.
bool same_teams(const std::array<team_record, team_count>& a,
                const std::array<team_record, team_count>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (encode(a[i]) != encode(b[i])) return false;
  }
  return true;
}

TEST(TeamRules, FoundingTakesTheLowestFreeNumberAndRefusesWhatIsTaken) {
  const struct {
    const char* what;
    std::int16_t slot;
    const char* name;
    const char* flag;
    found_result result;
  } cases[] = {
      {"a new name and flag", 0, "Star Fleet", "SF1", found_result::founded},
      {"a name in use", 0, "Red Comets", "XX1", found_result::name_taken},
      {"a flag in use", 0, "Star Fleet", "BM2", found_result::flag_taken},
      {"a Captain on a team", 2, "Star Fleet", "SF1", found_result::on_a_team},
  };
  for (const auto& c : cases) {
    // Without a new roster the first case would put Star Fleet in the table, and the third would
    // then report the name instead of the flag.
    small_roster r;
    int number = -1;
    EXPECT_EQ(found_team(r.tables(), c.slot, c.name, c.flag, number), c.result) << c.what;
    if (c.result == found_result::founded) {
      // Teams 0 and 2 are in use, so 1 is the lowest free number and not simply the next after the
      // last.
      EXPECT_EQ(number, 1);
      EXPECT_STREQ(r.teams[1].name, "Star Fleet");
      EXPECT_EQ(r.teams[1].members[0], c.slot);
      EXPECT_EQ(r.team_of_slot(static_cast<std::size_t>(c.slot)), 1);
    }
  }
}

TEST(TeamRules, NoRoomWhenAllTwentyTeamsAreInUse) {
  small_roster r;
  for (team_record& team : r.teams) {
    // A name alone puts a team in use; members and flags are not needed for this check.
    if (team.name[0] == '\0') std::strcpy(team.name, "Taken");
  }
  int number = -1;
  EXPECT_EQ(found_team(r.tables(), 0, "Star Fleet", "SF1", number), found_result::no_room);
}

TEST(TeamRules, JoiningFillsTheFirstEmptyEntryAndAFullTeamRefuses) {
  small_roster r;
  EXPECT_EQ(join_team(r.tables(), 6, 2), join_result::joined);
  // Slots 4 and 5 hold entries 0 and 1, so entry 2 is the first empty one.
  EXPECT_EQ(r.teams[2].members[2], 6);
  EXPECT_EQ(r.team_of_slot(6), 2);
  EXPECT_EQ(join_team(r.tables(), 6, 2), join_result::already_member);
  // Team 5 has no name, and a team without one cannot be joined.
  EXPECT_EQ(join_team(r.tables(), 7, 5), join_result::no_such_team);

  // Every entry taken: the leader and 99 members.
  std::fill(r.teams[0].members.begin() + 3, r.teams[0].members.end(), std::int16_t{0});
  // Entries 0 to 2 hold slots 1, 2 and 3, and the rest were filled with slot 0, so the search
  // finds no empty entry. The index was left alone, which does not matter to this check.
  EXPECT_EQ(join_team(r.tables(), 7, 0), join_result::team_full);
  EXPECT_EQ(r.team_of_slot(7), no_team);
}

TEST(TeamRules, ALeaderLeavingDisbandsTheTeamAndTouchesNoOtherTeam) {
  small_roster r;
  // A copy taken before the call, to show that disbanding team 0 leaves the record of team 2 as it
  // was.
  const team_record other = r.teams[2];
  const departure d = leave_team(r.tables(), 1);
  EXPECT_TRUE(d.left);
  EXPECT_TRUE(d.disbanded);
  // The leader, slot 1, is missing from the list: he is the one who left and needs no message.
  EXPECT_EQ(d.members, (std::vector<std::int16_t>{2, 3}));
  EXPECT_EQ(r.teams[0].name[0], '\0');
  EXPECT_EQ(r.teams[0].flag[0], '\0');
  EXPECT_TRUE(std::all_of(r.teams[0].members.begin(), r.teams[0].members.end(),
                          [](std::int16_t m) { return m == empty_member; }));
  for (const std::size_t slot : {1, 2, 3}) EXPECT_EQ(r.team_of_slot(slot), no_team) << slot;
  EXPECT_EQ(encode(r.teams[2]), encode(other));
  EXPECT_EQ(r.team_of_slot(4), 2);
}

TEST(TeamRules, AMemberLeavingTellsTheLeader) {
  small_roster r;
  const departure d = leave_team(r.tables(), 3);
  EXPECT_TRUE(d.left);
  EXPECT_FALSE(d.disbanded);
  EXPECT_EQ(d.leader, 1);
  EXPECT_FALSE(r.holds(0, 3));
  EXPECT_EQ(r.team_of_slot(3), no_team);
  // Slot 6 is on no team, so there is nothing to leave and left stays false.
  EXPECT_FALSE(leave_team(r.tables(), 6).left);
}

// Slot 1 leads team 0. Slot 2 is his member, 5 belongs to team 2 and 6 to no team, while 1 himself
// gets an answer of his own.
TEST(TeamRules, OnlyTheLeadersOwnMembersCanBeCut) {
  const struct {
    std::int16_t member;
    cut_result result;
  } cases[] = {{2, cut_result::cut},
               {5, cut_result::not_on_team},
               {6, cut_result::not_on_team},
               {1, cut_result::self}};
  for (const auto& c : cases) {
    small_roster r;
    const small_roster before;
    EXPECT_EQ(cut_member(r.tables(), 1, c.member), c.result) << c.member;
    // The records must differ after a cut and be the same after each refusal; one comparison
    // checks both.
    EXPECT_EQ(same_teams(r.teams, before.teams), c.result != cut_result::cut) << c.member;
  }
  small_roster r;
  cut_member(r.tables(), 1, 2);
  EXPECT_EQ(r.team_of_slot(2), no_team);
  // Cutting slot 2 must not touch the leader's entry.
  EXPECT_TRUE(r.holds(0, 1));
}

// Slot 4 leads team 2 and is the offerer in all but the last case, where slot 5 is just a member.
// told_leader is 1 only when slot 3 leaves team 0; when its leader goes, disbanded is set instead,
// and a refusal leaves d at its defaults.
TEST(TeamRules, AnOfferTakenByACaptainOnATeamMovesHimAcross) {
  const struct {
    const char* what;
    std::int16_t slot;
    std::int16_t offerer;
    join_result result;
    std::int16_t told_leader;
    bool disbanded;
  } cases[] = {
      {"a member of another team", 3, 4, join_result::joined, 1, false},
      {"the leader of another team", 1, 4, join_result::joined, -1, true},
      {"a Captain on no team", 6, 4, join_result::joined, -1, false},
      {"a member of the offering team", 5, 4, join_result::already_member, -1, false},
      {"an offerer who leads nothing", 6, 5, join_result::no_such_team, -1, false},
  };
  for (const auto& c : cases) {
    small_roster r;
    const small_roster before;
    departure d;
    EXPECT_EQ(accept_offer(r.tables(), c.slot, c.offerer, d), c.result) << c.what;
    EXPECT_EQ(d.leader, c.told_leader) << c.what;
    EXPECT_EQ(d.disbanded, c.disbanded) << c.what;
    if (c.result == join_result::joined) {
      EXPECT_EQ(r.team_of_slot(static_cast<std::size_t>(c.slot)), 2) << c.what;
      EXPECT_TRUE(r.holds(2, c.slot)) << c.what;
      // The old entry must be gone as well, or the Captain would stand in two teams at once.
      EXPECT_FALSE(r.holds(0, c.slot)) << c.what;
    } else {
      EXPECT_TRUE(same_teams(r.teams, before.teams)) << c.what;
    }
  }
}

TEST(TeamRules, AnOfferFromAFullTeamLeavesTheCaptainOnHisOwnTeam) {
  small_roster r;
  // Entries 0 and 1 are the leader and slot 5; filling from entry 2 on takes the last free place.
  std::fill(r.teams[2].members.begin() + 2, r.teams[2].members.end(), std::int16_t{0});
  departure d;
  EXPECT_EQ(accept_offer(r.tables(), 3, 4, d), join_result::team_full);
  // This would fail if accept_offer left the old team before looking for room in the new one.
  EXPECT_TRUE(r.holds(0, 3));
  EXPECT_EQ(r.team_of_slot(3), 0);
}

}  // namespace
