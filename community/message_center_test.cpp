/*
 * Checks how messages get their addressee, how a Captain is picked by name and when a special
 * message is dropped after reading. The fixture sets up a small roster, index and team table, both
 * in game() and in the stored files. The tests then type keys through line where a prompt is
 * expected, call one of the handlers, and check the header it changed or the text it sent.
 */
#include "community/message_center.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "community/game_messages.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/session_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Slot 1 Vera Holt leads team 3 "Red Comets" with Ian Moss (slot 2); Ann Lee (slot 4) is on no
// team. The current player is slot 4.
class message_center_test : public session_fixture {
 protected:
  message_center_test() {
    game() = game_state{};
    settings().max_players = 5;
    create_roster();
    add(1, "Vera Holt", 3);
    add(2, "Ian Moss", 3);
    add(4, "Ann Lee", no_team);
    store_index();
    // Every seat is emptied first, so only the two seats filled below count as members; seat 0 is
    // the leader's.
    for (team_record& team : game().teams) team.members.fill(empty_member);
    std::strcpy(game().teams[3].name, "Red Comets");
    game().teams[3].members[0] = 1;
    game().teams[3].members[1] = 2;
    store_teams();
    game().current_slot = 4;
  }
  // game() and settings() outlive the fixture, so they are reset to keep this roster out of later
  // tests.
  ~message_center_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  static void add(int slot, const char* captain, std::int16_t team) {
    index_entry& e = game().index[static_cast<std::size_t>(slot)];
    std::snprintf(e.user_name, sizeof e.user_name, "U%d", slot);
    std::strcpy(e.captain_name, captain);
    e.team = team;
  }

  static message_header answered(std::int16_t to, std::int16_t to_kind, std::int16_t from,
                                 std::int16_t from_kind) {
    message_header h;
    h.to = to;
    h.to_kind = to_kind;
    h.from = from;
    h.from_kind = from_kind;
    return h;
  }

  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so it spans every store call above.
  scratch_dir dir;
};

TEST_F(message_center_test, RepliesGoToTheTeamWhileTheSenderIsOnItElseToTheSender) {
  const struct {
    const char* what;
    message_header message;
    bool sender_left;
    std::int16_t to;
    std::int16_t to_kind;
  } cases[] = {
      {"a team message", answered(3, kind_team, 2, kind_captain), false, 3, kind_team},
      {"a team message whose sender left", answered(3, kind_team, 2, kind_captain), true, 2,
       kind_captain},
      {"a message to all", answered(0, kind_all, 2, kind_captain), false, 2, kind_captain},
      {"a personal message", answered(4, kind_captain, 1, kind_captain), false, 1, kind_captain},
  };
  for (const auto& c : cases) {
    load_index();
    // Each case sets the membership anew, since the case before may have taken slot 2 off the
    // team.
    game().index[2].team = c.sender_left ? no_team : 3;
    store_index();
    // address_message overwrites the header it gets, so it works on a copy.
    message_header reply = c.message;
    EXPECT_TRUE(address_message(reply, true)) << c.what;
    EXPECT_EQ(reply.to, c.to) << c.what;
    EXPECT_EQ(reply.to_kind, c.to_kind) << c.what;
  }
}

TEST_F(message_center_test, AReplyToTheBankIsANewMessageToWhoeverTheWriterChooses) {
  // C picks a Captain and the rest is his name; the lower-case spelling still finds slot 2.
  line.type("Cian moss\r");
  message_header reply = answered(4, kind_captain, 0, kind_bank);
  EXPECT_TRUE(address_message(reply, true));
  EXPECT_EQ(reply.to, 2);
  EXPECT_EQ(reply.to_kind, kind_captain);
  EXPECT_EQ(reply.from, 4);
  EXPECT_EQ(reply.from_kind, kind_captain);
  EXPECT_NE(line.sent().find("Send to All, Captain, or Team (A/C/T)? "), std::string::npos);
}

TEST_F(message_center_test, TheCaptainPromptListsAsksAgainAndTakesNobody) {
  // Three answers: "?" lists the Captains, " No One" is refused, and the empty line ends the
  // prompt with -1.
  line.type("?\r No One\r\r");
  EXPECT_EQ(choose_captain(14, 7), -1);
  const std::string shown = line.sent();
  EXPECT_NE(shown.find("Vera Holt\r\nIan Moss\r\nAnn Lee\r\n"), std::string::npos);
  EXPECT_NE(shown.find("There is no such Captain!"), std::string::npos);
  EXPECT_TRUE(line.typed_all());
}

TEST_F(message_center_test, ATeamIsChosenByItsExactName) {
  // The first name matches no team and brings the question back; the second finds team 3 despite
  // its lower case.
  line.type("Tblue moons\rred comets\r");
  message_header message;
  EXPECT_TRUE(address_message(message, false));
  EXPECT_EQ(message.to, 3);
  EXPECT_EQ(message.to_kind, kind_team);
  EXPECT_NE(line.sent().find("There is no such Team!"), std::string::npos);
}

TEST_F(message_center_test, AJoinRequestReadByANonLeaderIsDroppedWithoutAQuestion) {
  // The reader is slot 4, who is on no team and so leads none.
  message_header request = answered(4, kind_captain, 2, kind_captain);
  request.special = message_join_request;
  EXPECT_TRUE(after_read(request));
  EXPECT_EQ(line.sent().find("Send out an offer"), std::string::npos);
  message_header plain = request;
  plain.special = message_plain;
  EXPECT_FALSE(after_read(plain));
}

}  // namespace
