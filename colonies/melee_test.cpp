#include "colonies/melee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "door/door.h"
#include "tests/support/dice.h"

namespace {

// The draws that make dice show these faces.
std::vector<int> faces(std::vector<int> shown) {
  for (int& n : shown) n = face(n);
  return shown;
}

TEST(melee, fixed_rolls) {
  std::vector<int> eleven_defenders_fall;
  for (int i = 0; i < 11; ++i) {
    eleven_defenders_fall.insert(eleven_defenders_fall.end(), {50, 100});
  }
  const struct {
    const char* name;
    std::vector<int> rolls;
    long attackers;
    long defenders;
    int chance;
    long attackers_after;
    long defenders_after;
    std::size_t rolls_used;
  } cases[] = {
      // Three defenders, three exchanges: idle (10), a defender falls (71 reaches the chance),
      // an attacker falls (70).
      {"idle exchanges count", {10, 50, 71, 50, 70}, 2, 3, 71, 1, 2, 5},
      // One exchange for the one defender, then up to three more until it falls.
      {"outnumbering attackers fight on", {50, 1, 50, 1, 50, 100, 50, 100}, 4, 1, 56, 2, 0, 6},
      {"no attackers left", {50, 1, 50, 1}, 2, 5, 56, 0, 5, 4},
      // Remainders 1 against 2 (two exchanges), then thousands 8 against 9 (nine).
      {"large armies split", eleven_defenders_fall, 8001, 9002, 56, 8001, 0, 22},
  };
  for (const auto& k : cases) {
    const scripted_dice dice(faces(k.rolls));
    long attackers = k.attackers;
    long defenders = k.defenders;
    melee(attackers, defenders, k.chance);
    EXPECT_EQ(attackers, k.attackers_after) << k.name;
    EXPECT_EQ(defenders, k.defenders_after) << k.name;
    EXPECT_EQ(dice.used(), k.rolls_used) << k.name;
  }
}

TEST(melee, counts_never_go_up_or_below_zero) {
  const seeded_dice dice(7);
  for (int round = 0; round < 50; ++round) {
    long attackers = 3 + round * 7;
    long defenders = 40 - round % 40;
    const long a0 = attackers;
    const long d0 = defenders;
    melee(attackers, defenders, 56);
    EXPECT_GE(attackers, 0);
    EXPECT_GE(defenders, 0);
    EXPECT_LE(attackers, a0);
    EXPECT_LE(defenders, d0);
    EXPECT_LE(a0 + d0 - attackers - defenders, std::max(a0, d0))
        << "one loss at most per exchange, and no more exchanges than the larger side";
  }
}

}  // namespace
