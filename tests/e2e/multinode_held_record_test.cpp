// A player's record is held in memory by the node the player is on while other nodes change
// it on disk: what they change must survive that node's next store.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/multinode_caller.h"
#include "tests/e2e/multinode_world.h"

namespace e2e::multinode {
namespace {

bool lists(const roster_record& r, std::int16_t colony) {
  return std::find(r.colonies.begin(), r.colonies.end(), colony) != r.colonies.end();
}

TEST(HeldRecord, ColonyThatBreaksAwayWhileItsOwnerPlaysStaysOffTheList) {
  game_dir dir;
  const std::vector<pilot> pilots = make_pilots(1, 0);
  std::string why;
  ASSERT_TRUE(seed_world(dir, pilots, why)) << why;
  const auto seeded = read_roster(dir, 0);
  ASSERT_TRUE(seeded);
  // The second colony has no troops at all: the first maintenance pass sets it free.
  const std::int16_t unguarded = seeded->colonies[1];

  const auto node = start_node(dir, 1, line_type::socket, pilots[0].user);
  terminal& caller = caller_end(*node, line_type::socket);
  ASSERT_TRUE(caller.wait_for_text("Press any key to continue...")) << caller.dump();
  caller.type(" ");
  ASSERT_TRUE(caller.wait_for_text("[E] Exit Void Lancer")) << caller.dump();

  // The player's own change, stored at once; maintenance must leave it alone.
  caller.type("I");
  ASSERT_TRUE(caller.wait_for_text("[R] Return to Central Command")) << caller.dump();
  caller.type("C");
  ASSERT_TRUE(caller.wait_for_text("Desired graphics: ")) << caller.dump();
  caller.type("3");
  ASSERT_TRUE(caller.wait_for_text("[R] Return to Central Command")) << caller.dump();
  caller.type("R");
  ASSERT_TRUE(caller.wait_for_text("[E] Exit Void Lancer")) << caller.dump();

  ASSERT_TRUE(rewind_maintenance_clock(dir));
  door_session maintenance(game_options(dir, {"-M"}));
  ASSERT_EQ(maintenance.wait_exit(60s), 0) << maintenance.dump();
  const auto freed = read_roster(dir, 0);
  ASSERT_FALSE(lists(*freed, unguarded)) << "maintenance set the colony free";
  EXPECT_EQ(freed->graphics_mode, 2);

  // The store at the end of the call writes what the node has held since before.
  caller.type("E");
  ASSERT_TRUE(caller.wait_for_text("Do you wish to exit now (Y/N)? ")) << caller.dump();
  caller.type("Y");
  ASSERT_EQ(node->wait_exit(), 0);

  const auto after = read_roster(dir, 0);
  ASSERT_TRUE(after);
  EXPECT_FALSE(lists(*after, unguarded)) << "the node's store put the free colony back";
  EXPECT_TRUE(lists(*after, seeded->colonies[0])) << "the content colony stays the player's";
  EXPECT_EQ(after->graphics_mode, 2) << "the player's own change is stored too";
  EXPECT_EQ(after->in_use, 0);
}

// The fields other nodes own are applied as changes to the held record; the fields the
// player's node owns are written as that node holds them.
TEST(HeldRecord, StoreAppliesOtherNodesChangesAndWritesItsOwnFields) {
  game_dir dir;
  const std::vector<pilot> pilots = make_pilots(1, 0);
  std::string why;
  ASSERT_TRUE(seed_world(dir, pilots, why)) << why;
  const auto seeded = read_roster(dir, 0);
  ASSERT_TRUE(seeded);
  // Another node takes one colony and gives another in its entry.
  const std::int16_t taken_colony = seeded->colonies[1];
  constexpr std::int16_t given_colony = 40;
  ASSERT_FALSE(lists(*seeded, given_colony));

  const auto node = start_node(dir, 1, line_type::socket, pilots[0].user);
  terminal& caller = caller_end(*node, line_type::socket);
  ASSERT_TRUE(caller.wait_for_text("Press any key to continue...")) << caller.dump();
  caller.type(" ");
  ASSERT_TRUE(caller.wait_for_text("[E] Exit Void Lancer")) << caller.dump();

  ASSERT_TRUE(update_roster_locked(dir, 0, [&](roster_record& r) {
    r.bank_credits += 500.0;
    r.explored[321] = 1;
    r.last_message_read = 1 << 30;
    r.colonies[1] = given_colony;
    r.kills = 77;
    r.flight_time = 999;
  }));

  caller.type("E");
  ASSERT_TRUE(caller.wait_for_text("Do you wish to exit now (Y/N)? ")) << caller.dump();
  caller.type("Y");
  ASSERT_EQ(node->wait_exit(), 0);

  const auto after = read_roster(dir, 0);
  ASSERT_TRUE(after);
  EXPECT_DOUBLE_EQ(after->bank_credits, seeded->bank_credits + 500.0);
  EXPECT_EQ(after->explored[321], 1);
  EXPECT_EQ(after->last_message_read, 1 << 30);
  EXPECT_TRUE(lists(*after, given_colony));
  EXPECT_FALSE(lists(*after, taken_colony));
  EXPECT_TRUE(lists(*after, seeded->colonies[0]));
  EXPECT_EQ(after->kills, seeded->kills) << "the kills are the node's own";
  EXPECT_EQ(after->flight_time, seeded->flight_time) << "so is the flight time";
  EXPECT_EQ(after->in_use, 0);
}

}  // namespace
}  // namespace e2e::multinode
