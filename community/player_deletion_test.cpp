/*
 * Checks what delete_player removes and what it must leave alone, once for a team's leader and
 * once for a plain member. The fixture stores a roster with one team of two and one loner, and the
 * tests fill a message base through send. After the deletion they count the messages by addressee
 * and reload the tables to see what was really stored.
 */
#include "community/player_deletion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/vocabulary.h"
#include "door/testing/message_base_fixture.h"
#include "door/testing/session_fixture.h"

namespace {

constexpr std::int16_t leader = 1;
constexpr std::int16_t member = 2;
constexpr std::int16_t loner = 4;
constexpr std::int16_t team = 3;

// Slot 1 Vera Holt leads team 3 with Ian Moss (slot 2); Ann Lee (slot 4) is on no team.
class player_deletion_test : public session_fixture {
 protected:
  // The entries and teams are filled in memory first and then stored, because delete_player loads
  // both tables again before it looks at them.
  player_deletion_test() {
    game() = game_state{};
    settings().max_players = 5;
    create_roster();
    add(leader, "Vera Holt", team);
    add(member, "Ian Moss", team);
    add(loner, "Ann Lee", no_team);
    store_index();
    for (team_record& t : game().teams) t.members.fill(empty_member);
    std::strcpy(game().teams[team].name, "Red Comets");
    game().teams[team].members[0] = leader;
    game().teams[team].members[1] = member;
    store_teams();
  }
  // The global state is put back, so that the next test does not start with this roster.
  ~player_deletion_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  static void add(std::int16_t slot, const char* captain, std::int16_t team_number) {
    index_entry& e = game().index[static_cast<std::size_t>(slot)];
    std::snprintf(e.user_name, sizeof e.user_name, "USER %d", slot);
    std::strcpy(e.captain_name, captain);
    std::strcpy(e.ship_name, "Ship");
    e.team = team_number;
    // No player owns a colony here, so the tests cover messages, team and slot but not the renewal
    // of colonies.
    update_roster(slot, [](roster_record& r) { r.colonies.fill(no_colony); });
  }

  // The sender's kind is set apart from his number, so a test can send from a bank that bears a
  // player's number.
  void send(std::int16_t to, std::int16_t to_kind, std::int16_t from, std::int16_t from_kind,
            const char* text) {
    message_header h = message_store::addressed(to, to_kind);
    h.from = from;
    h.from_kind = from_kind;
    messages.store(h, {text});
  }

  // Counts messages to every addressee, which catches a leftover that the counts by addressee
  // would miss.
  int live_messages() const { return static_cast<int>(messages.live_numbers().size()); }

  message_store messages;
};

// Of the six messages, three must go: the one to the team, and those to and from the leader as a
// Captain.
TEST_F(player_deletion_test, ALeadersDeletionTakesHisAndHisTeamsMessagesAndTellsTheMembers) {
  send(team, kind_team, member, kind_captain, "to the team");
  send(leader, kind_captain, member, kind_captain, "to the leader");
  send(loner, kind_captain, leader, kind_captain, "from the leader");
  send(loner, kind_captain, leader, kind_bank, "from the bank, numbered as the leader");
  send(leader, kind_hyperwave_channels, loner, kind_captain, "on the channel of that number");
  send(loner, kind_captain, member, kind_captain, "between others");

  delete_player(leader);

  // The bank's and the channel's messages share the number but are no player's.
  EXPECT_EQ(count_messages(0, loner, kind_captain), 2);
  EXPECT_EQ(count_messages(0, leader, kind_hyperwave_channels), 1);
  EXPECT_EQ(count_messages(0, team, kind_team), 0);
  EXPECT_EQ(count_messages(0, leader, kind_captain), 0);
  // The disbanding notice reached the member.
  EXPECT_EQ(count_messages(0, member, kind_captain), 1);
  // These are the bank's message, the channel's, the one between others and the new disbanding
  // notice.
  EXPECT_EQ(live_messages(), 4);

  // Reloading makes the checks below read the stored tables and not what delete_player left in
  // memory.
  load_index();
  load_teams();
  EXPECT_STREQ(game().index[leader].captain_name, "");
  EXPECT_STREQ(game().index[leader].user_name, "");
  EXPECT_STREQ(game().index[leader].ship_name, "");
  EXPECT_EQ(game().index[member].team, no_team);
  EXPECT_STREQ(game().index[loner].captain_name, "Ann Lee");
}

TEST_F(player_deletion_test, AMembersDeletionLeavesTheTeamToItsLeader) {
  send(team, kind_team, leader, kind_captain, "to the team");
  delete_player(member);
  EXPECT_EQ(count_messages(0, team, kind_team), 1);
  // The test sends the leader nothing, so this one message is the notice that the member left.
  EXPECT_EQ(count_messages(0, leader, kind_captain), 1);
  load_index();
  load_teams();
  // The team stands, because only its leader's deletion disbands it.
  EXPECT_EQ(game().index[leader].team, team);
  EXPECT_STREQ(game().index[member].captain_name, "");
}

}  // namespace
