/*
 * Stores messages for several receivers, runs the notices for one player and searches the sent
 * text. Whether the typed key was used up shows if the function waited for one.
 */
#include "app/session_notices.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "door/testing/message_base_fixture.h"
#include "door/testing/session_fixture.h"

namespace {

constexpr int player = 2;
constexpr int team = 5;

class new_message_notices : public session_fixture {
 protected:
  new_message_notices() {
    game() = game_state{};
    // The function finds the player through current_slot and the team through that slot's index
    // entry, so both are set here.
    game().current_slot = player;
    game().index[player].team = team;
  }
  ~new_message_notices() override { game() = game_state{}; }

  void store(const message_header& header, int times) {
    for (int i = 0; i < times; ++i) messages.store(header, {"hello"});
  }

  message_store messages;
};

TEST_F(new_message_notices, count_what_arrived_for_the_captain_all_and_the_team) {
  store(message_store::to_player(player), 1);
  // The four messages to another player and the one to another team must stay out of the counts.
  store(message_store::to_player(player + 1), 4);
  store(message_store::to_all(), 2);
  store(message_store::to_team(team), 3);
  store(message_store::to_team(team + 1), 1);
  // Typed ahead, to answer the wait that follows the notices.
  line.type(" ");
  show_new_message_notices();
  const std::string shown = line.take_sent();
  EXPECT_NE(shown.find("You have 1 new message waiting for you."), std::string::npos) << shown;
  EXPECT_NE(shown.find("There are 2 new messages to ALL present."), std::string::npos);
  EXPECT_NE(shown.find("There are 3 new messages to your team present."), std::string::npos);
  EXPECT_NE(shown.find("Press any key to continue..."), std::string::npos);
  EXPECT_TRUE(line.typed_all());
}

// The count starts at the last-read number itself, where the reader resumes.
TEST_F(new_message_notices, only_messages_from_the_last_one_read_on_count) {
  store(message_store::to_player(player), 3);
  store(message_store::to_all(), 1);
  // Index 2 is the third message to the player. Counting from it gives 1 for the captain, and the
  // message to all stored after it counts as well.
  game().roster.last_message_read = static_cast<std::int32_t>(messages.live_numbers()[2]);
  // Team messages are stored next, but a player without a team must see no team line.
  game().index[player].team = no_team;
  store(message_store::to_team(team), 2);
  line.type(" ");
  show_new_message_notices();
  const std::string shown = line.take_sent();
  EXPECT_NE(shown.find("You have 1 new message waiting for you."), std::string::npos) << shown;
  EXPECT_NE(shown.find("There is 1 new message to ALL present."), std::string::npos);
  EXPECT_EQ(shown.find("team"), std::string::npos);
}

TEST_F(new_message_notices, nothing_new_asks_for_no_key) {
  store(message_store::to_player(player + 1), 2);
  line.type(" ");
  show_new_message_notices();
  EXPECT_EQ(line.take_sent().find("new message"), std::string::npos);
  // The key is still waiting, so the function returned without asking for one.
  EXPECT_FALSE(line.typed_all());
}

}  // namespace
