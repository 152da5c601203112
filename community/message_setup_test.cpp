#include "community/message_setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/game_state.h"

namespace {

std::string name_text(std::int16_t number, std::int16_t kind) {
  char text[81];
  name_of(number, kind, text, sizeof text);
  return text;
}

std::string time_text(std::uint32_t time) {
  char text[40];
  format_time(time, text, sizeof text);
  return text;
}

// Slot 1 leads team 3 with slot 2 as member; slot 4 is on no team.
class message_setup_test : public ::testing::Test {
 protected:
  void SetUp() override {
    game() = game_state{};
    for (auto& entry : game().index) entry.team = no_team;
    std::strcpy(game().index[1].captain_name, "Vera Holt");
    std::strcpy(game().index[2].captain_name, "Ian Moss");
    game().index[1].team = 3;
    game().index[2].team = 3;
    std::strcpy(game().teams[3].name, "Red Comets");
    game().teams[3].members.fill(empty_member);
    game().teams[3].members[0] = 1;
    game().teams[3].members[1] = 2;
  }
  void TearDown() override { game() = game_state{}; }

  static message_header header(std::int16_t to, std::int16_t to_kind, std::int16_t from,
                               std::int16_t from_kind) {
    message_header h;
    h.to = to;
    h.to_kind = to_kind;
    h.from = from;
    h.from_kind = from_kind;
    return h;
  }
};

TEST_F(message_setup_test, NamesFollowTheKind) {
  EXPECT_EQ(name_text(1, 0), "Captain Vera Holt (Team Leader)");
  EXPECT_EQ(name_text(2, 0), "Captain Ian Moss");
  EXPECT_EQ(name_text(0, 1), "All");
  EXPECT_EQ(name_text(3, 2), "Red Comets (Team)");
  EXPECT_EQ(name_text(0, 3), "Imperial Hyperwave Channels");
  EXPECT_EQ(name_text(0, 4), "First Interstellar Bank");
}

TEST_F(message_setup_test, NamesFromTheFilesAreShownWithoutControlCodes) {
  std::strcpy(game().index[2].captain_name, "Ian\x1b[2J");
  std::strcpy(game().teams[3].name, "Red\x07");
  EXPECT_EQ(name_text(2, 0), "Captain Ian?[2J");
  EXPECT_EQ(name_text(3, 2), "Red? (Team)");
}

TEST_F(message_setup_test, WhoMaySeeAndWhoMayDelete) {
  struct rule {
    std::int16_t player;
    message_header message;
    bool sees;
    bool deletes;
  };
  const rule rules[] = {
      {2, header(2, 0, 4, 0), true, true},    // to the Captain himself
      {4, header(2, 0, 4, 0), false, false},  // someone else's mail
      {4, header(0, 1, 4, 0), true, true},    // his own message to All
      {2, header(0, 1, 4, 0), true, false},   // another's message to All
      {2, header(3, 2, 2, 0), true, true},    // his own message to his team
      {2, header(3, 2, 4, 0), true, false},   // a member cannot delete others' team mail
      {1, header(3, 2, 4, 0), true, true},    // the leader can
      {4, header(3, 2, 4, 0), false, false},  // sent to a team he is not on
      {2, header(2, 3, 0, 3), false, false},  // Imperial kinds are never listed
  };
  for (const rule& r : rules) {
    game().current_slot = r.player;
    EXPECT_EQ(is_for_player(r.message), r.sees) << "player " << r.player;
    EXPECT_EQ(may_delete(r.message), r.deletes) << "player " << r.player;
  }
}

TEST_F(message_setup_test, StarDateCountsFromTheGalaxysYear) {
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 0;
  when.tm_mday = 3;
  when.tm_hour = 13;
  when.tm_min = 9;
  when.tm_isdst = -1;
  game().galaxy_year = 125;
  const auto time = static_cast<std::uint32_t>(std::mktime(&when));
  // Hour 13 of day 2: watch 7, (60 + 9) / 4 + 1 = 18, and 366 + 2 + 2400 = 2768.
  EXPECT_EQ(time_text(time), "13:09  7/18/2768 ");
}

}  // namespace
