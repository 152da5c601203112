// A colony taken while its owner plays on another node: the conquest reaches every file once,
// and nothing the owner's node holds in memory gives the colony back to him.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>

#include "tests/e2e/multinode_caller.h"
#include "tests/e2e/multinode_conquest.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

constexpr int attacker = 0;
constexpr int defender = 1;
constexpr int last_slot = 1;

bool change_colony(const game_dir& dir, int number,
                   const std::function<void(colony_record&)>& change) {
  std::string colonies = read_bytes(dir, "VLColony.DAT");
  const std::size_t at = static_cast<std::size_t>(number) * colony_record::size;
  if (colonies.size() < at + colony_record::size) return false;
  colony_record c = decode_at<colony_record>(colonies, at);
  change(c);
  encode_at(colonies, at, c);
  dir.write_file("VLColony.DAT", colonies);
  return true;
}

void type_line(terminal& t, const std::string& line) {
  t.type(line);
  t.key(key_code::enter);
}

class Assault : public ::testing::Test {
 protected:
  // Two veterans; the attacker gives up his colonies to make room for the one he takes, the
  // defender's first colony is held by two guns and twenty mercenaries and frozen in time so
  // the economy leaves its stocks alone, and both have a ship: the attacker's orbits it.
  Assault() {
    std::string why;
    if (!seed_world(dir, make_pilots(2, 0), why)) {
      ADD_FAILURE() << why;
      return;
    }
    const auto theirs = read_roster(dir, defender);
    const auto mine = read_roster(dir, attacker);
    target = theirs->colonies[0];
    for (const std::int16_t number : mine->colonies) {
      change_colony(dir, number, [](colony_record& c) { c.owner = -1; });
    }
    const auto frozen = static_cast<std::int32_t>(std::time(nullptr) + 86400);
    change_colony(dir, target, [&](colony_record& c) {
      c.surface_guns = 2.0;
      c.fighters = 0.0;
      c.mercenaries = 20.0;
      c.last_update = frozen;
    });
    const colony_record target_colony = stored_colony(dir, target);
    const colony_record home = stored_colony(dir, theirs->colonies[1]);
    update_roster_locked(dir, attacker, [&](roster_record& r) {
      r.colonies.fill(no_colony);
      r.ship = assault_ship(target_colony.system, target_colony.planet);
    });
    update_roster_locked(
        dir, defender, [&](roster_record& r) { r.ship = assault_ship(home.system, home.planet); });
  }

  static bool to_central_command(terminal& t) {
    if (!t.wait_for_text("Press any key to continue...")) return false;
    t.type(" ");
    return t.wait_for_text("[E] Exit Void Lancer");
  }

  static bool leave(door_session& node, terminal& t) {
    t.type("E");
    if (!t.wait_for_text("Do you wish to exit now (Y/N)? ")) return false;
    t.type("Y");
    return node.wait_exit() == 0;
  }

  // The attacker's whole call on node 1: air superiority, the landing, the way home.
  void conquer() {
    const auto node = start_node(dir, 1, line_type::socket, "Veteran 01");
    terminal& t = caller_end(*node, line_type::socket);
    ASSERT_TRUE(to_central_command(t)) << t.dump();
    t.type("F");
    ASSERT_TRUE(t.wait_for_text("Welcome to the USS")) << t.dump();
    type_line(t, "att a");
    ASSERT_TRUE(t.wait_for_text("You have air superiority.")) << t.dump();
    ASSERT_TRUE(t.wait_for_text("Press [RETURN] to continue...")) << t.dump();
    t.key(key_code::enter);
    type_line(t, "occ a");
    ASSERT_TRUE(t.wait_for_text("You have conquered the colony.")) << t.dump();
    ASSERT_TRUE(t.wait_for_text("Press [RETURN] to continue...")) << t.dump();
    t.key(key_code::enter);
    type_line(t, "end");
    ASSERT_TRUE(t.wait_for_text("[F] Flight Line")) << t.dump();
    ASSERT_TRUE(leave(*node, t)) << t.dump();
  }

  // Owned by the attacker in the colony file and listed once, in his list alone; the defender
  // has the transcript.
  void expect_conquered() {
    EXPECT_EQ(stored_colony(dir, target).owner, attacker);
    int listed = 0;
    for (int slot = 0; slot <= last_slot; ++slot) {
      const auto r = read_roster(dir, slot);
      ASSERT_TRUE(r);
      const auto times = std::count(r->colonies.begin(), r->colonies.end(), target);
      listed += static_cast<int>(times);
      EXPECT_EQ(times, slot == attacker ? 1 : 0) << "slot " << slot;
      EXPECT_EQ(r->in_use, 0) << "slot " << slot;
    }
    EXPECT_EQ(listed, 1);
    const message_base_view base = read_message_base(dir);
    ASSERT_TRUE(base.readable);
    bool transcript = false;
    for (std::size_t i = 0; i < base.entries.size(); ++i) {
      const message_header& h = base.entries[i];
      if (h.to != defender || h.to_kind != 0 || h.from_kind != 3 || !base.texts[i]) continue;
      transcript =
          transcript ||
          (base.texts[i]->find("attacked by Captain Admiral 01!  Transcript follows:") !=
               std::string::npos &&
           base.texts[i]->find("The enemy has conquered the colony.") != std::string::npos);
    }
    EXPECT_TRUE(transcript) << "the defender's transcript is in the base";
  }

  game_dir dir;
  std::int16_t target = no_colony;
};

TEST_F(Assault, TheDefenderInFlightKeepsNothingOfTheColonyTakenMeanwhile) {
  const auto node = start_node(dir, 2, line_type::socket, "Veteran 02");
  terminal& t = caller_end(*node, line_type::socket);
  ASSERT_TRUE(to_central_command(t)) << t.dump();
  t.type("F");
  ASSERT_TRUE(t.wait_for_text("Welcome to the USS")) << t.dump();

  conquer();

  type_line(t, "end");
  ASSERT_TRUE(t.wait_for_text("[F] Flight Line")) << t.dump();
  ASSERT_TRUE(leave(*node, t)) << t.dump();
  expect_conquered();
}

TEST_F(Assault, TheDefenderInColonyCommandCannotChangeTheColonyTakenMeanwhile) {
  const auto node = start_node(dir, 2, line_type::socket, "Veteran 02");
  terminal& t = caller_end(*node, line_type::socket);
  ASSERT_TRUE(to_central_command(t)) << t.dump();
  t.type("C");
  ASSERT_TRUE(t.wait_for_text("[R] Return to Central Command")) << t.dump();
  t.type("P");
  ASSERT_TRUE(t.wait_for_text("P L A N E T A R Y   O P E R A T I O N S")) << t.dump();
  const double draft_before = stored_colony(dir, target).draft_rate;

  conquer();

  t.type("D");
  ASSERT_TRUE(t.wait_for_text("New draft rate")) << t.dump();
  t.type("12.5\r");
  // The refused edit takes the player back to the colonies he still owns.
  ASSERT_TRUE(t.wait_for_text("[R] Return to Central Command")) << t.dump();
  t.type("R");
  ASSERT_TRUE(t.wait_for_text("[E] Exit Void Lancer")) << t.dump();
  ASSERT_TRUE(leave(*node, t)) << t.dump();
  expect_conquered();
  EXPECT_EQ(stored_colony(dir, target).draft_rate, draft_before)
      << "the old owner's edit reached the conquered colony";
}

}  // namespace
}  // namespace e2e::multinode
