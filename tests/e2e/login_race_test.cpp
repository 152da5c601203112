// Many nodes logging in at the same moment, as real processes on one game directory: a slot
// or a name is never given twice and a player is never in the game twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// Runs several door processes on one game directory, brings them to the same prompt, sends each
// its answer in one quick loop and then sorts the nodes by the screen they end on. The tests
// compare those counts with the roster and index files. The nodes must be started before the
// registration or outcome helpers run, since these loop over the shared session group, and node i
// keeps the names at position i throughout.
constexpr const char* intro_text = "Welcome to the Imperial Flight Academy";
constexpr const char* full_text = "Sorry, but the roster file is filled.";
constexpr const char* taken_text = "You'll have to pick something else.";
constexpr const char* refused_text = "You are already logged in on another node.";

class LoginRace : public ::testing::Test {
 protected:
  LoginRace() { write_small_world(dir); }

  // Starts count nodes and logs each in as names[i] once every login prompt is up, so that the
  // logins run together.
  void start_nodes(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) nodes.start(game_options(dir));
    ASSERT_TRUE(nodes.wait_all_for_text("Please enter login: "));
    for (std::size_t i = 0; i < names.size(); ++i) {
      nodes[i].type(names[i]);
      nodes[i].key(key_code::enter);
    }
  }

  // Brings every node to the graphics question with its own names, then answers it on all of
  // them at once: that answer is when each node claims its slot.
  void register_together(const std::vector<std::string>& captains,
                         const std::vector<std::string>& ships) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      ASSERT_TRUE(nodes[i].wait_for_text("You print: Captain ")) << nodes[i].dump();
      nodes[i].type(captains[i]);
      nodes[i].key(key_code::enter);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      ASSERT_TRUE(nodes[i].wait_for_text("You print: USS ")) << nodes[i].dump();
      nodes[i].type(ships[i]);
      nodes[i].key(key_code::enter);
    }
    // Nobody is answered until the last node shows the question; answering inside the loops above
    // would let early nodes claim their slots before the others had given their names.
    ASSERT_TRUE(nodes.wait_all_for_text("Desired graphics: "));
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i].type("1");
  }

  // Which of the screens each node ends up showing (-1 for none).
  std::vector<int> outcomes(const std::vector<std::function<bool(const screen&)>>& screens) {
    // A node that shows none of the screens before the wait gives up keeps -1, so it is missing
    // from the counts and the test fails there. If two screens matched in one look, the later one
    // in the list would win.
    std::vector<int> seen(nodes.size(), -1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].wait_until([&] {
        for (std::size_t t = 0; t < screens.size(); ++t) {
          if (screens[t](nodes[i].console())) seen[i] = static_cast<int>(t);
        }
        return seen[i] >= 0;
      });
    }
    return seen;
  }
  static std::function<bool(const screen&)> showing(const char* text) {
    // The lambda keeps the pointer and not a copy of the text, so the text must outlive it; the
    // constants above do.
    return [text](const screen& shown) { return shown.contains(text); };
  }

  static int count(const std::vector<int>& seen, int outcome) {
    return static_cast<int>(std::count(seen.begin(), seen.end(), outcome));
  }

  game_dir dir;
  session_group nodes;
};

std::vector<std::string> numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  // For the stem "Pilot", 0 gives "Pilot Ax" and 9 gives "Pilot Jx". The letters run out after 26
  // names.
  for (int i = 0; i < count; ++i) names.push_back(stem + " " + static_cast<char>('A' + i) + "x");
  return names;
}

TEST_F(LoginRace, NewPilotsRegisteringTogetherNeverShareASlot) {
  dir.write_file("VOIDLNCR.CFG", "MAX_PLAYERS = 6\r\n");
  const std::vector<std::string> users = numbered("Pilot", 10);
  start_nodes(users);
  register_together(numbered("Captain", 10), numbered("Ship", 10));
  const std::vector<int> seen = outcomes({showing(intro_text), showing(full_text)});
  // Ten pilots compete for six slots, so four must be turned away.
  EXPECT_EQ(count(seen, 0), 6);
  EXPECT_EQ(count(seen, 1), 4);

  std::set<std::string> registered;
  for (int slot = 0; slot < 6; ++slot) {
    const index_view entry = index_slot(dir, slot);
    EXPECT_EQ(roster_slot(dir, slot).user_name, entry.user_name) << slot;
    registered.insert(entry.user_name);
  }
  // A pilot written into two slots would collapse to one entry in the set and leave fewer than
  // six.
  EXPECT_EQ(registered.size(), 6u);
  for (std::size_t i = 0; i < users.size(); ++i) {
    std::string upper = users[i];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The index holds user names in capitals, so "Pilot Ax" is looked up as "PILOT AX". A pilot
    // must be in the index exactly when his node showed the welcome, which catches both a lost
    // registration and a false refusal.
    EXPECT_EQ(registered.count(upper) == 1, seen[i] == 0) << users[i];
  }
}

TEST_F(LoginRace, CaptainNameChosenOnManyNodesAtOnceGoesToOne) {
  start_nodes(numbered("Pilot", 6));
  // The ship names differ, so the captain's name is the one clash. All six nodes get past the
  // captain prompt with "Ace" before any claims a slot, which leaves the decision to the claim
  // itself.
  register_together(std::vector<std::string>(6, "Ace"), numbered("Ship", 6));
  const std::vector<int> seen = outcomes({showing(intro_text), showing(taken_text)});
  EXPECT_EQ(count(seen, 0), 1);
  EXPECT_EQ(count(seen, 1), 5);
  int aces = 0;
  for (int slot = 0; slot < 6; ++slot) aces += index_slot(dir, slot).captain_name == "Ace" ? 1 : 0;
  EXPECT_EQ(aces, 1);
}

TEST_F(LoginRace, PlayerLoggingInOnManyNodesAtOnceGetsInOnce) {
  ASSERT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
  start_nodes(std::vector<std::string>(8, "Jim Kirk"));
  const auto title_screen = [](const screen& shown) {
    // Both texts must be on their rows, so the winner is already waiting for a key when the space
    // is sent below.
    return shown.find_in_row(11, "Version 1.10") >= 0 &&
           shown.find_in_row(23, "Press any key to continue...") >= 0;
  };
  const std::vector<int> seen = outcomes({title_screen, showing(refused_text)});
  EXPECT_EQ(count(seen, 0), 1);
  EXPECT_EQ(count(seen, 1), 7);
  // The space answers the winner's title screen and the refusal on the others. The winner must
  // also be led out through the menu, or the wait for all nodes to exit would find it still
  // playing.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].type(" ");
    if (seen[i] != 0) continue;
    ASSERT_TRUE(nodes[i].wait_for_text("[E] Exit Void Lancer")) << nodes[i].dump();
    EXPECT_TRUE(exit_game(nodes[i]));
  }
  for (const auto& status : nodes.wait_all_exit()) EXPECT_EQ(status, 0);
  // One call from the registration and one from the winner; the seven refused logins add nothing.
  EXPECT_EQ(roster_slot(dir, 0).total_calls, 2);
  EXPECT_EQ(roster_slot(dir, 0).in_use, 0);
}

}  // namespace
}  // namespace e2e
