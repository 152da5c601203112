#include "combat/melee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "door/entry.h"

namespace {

// Rolls handed out in order; each value v makes a die of any size show v.
std::vector<int> rolls;
std::size_t next_roll = 0;
int scripted_value() { return next_roll < rolls.size() ? rolls[next_roll++] - 1 : 0; }

class melee_test : public ::testing::Test {
 protected:
  melee_test() { set_dice_source(scripted_value); }
  ~melee_test() override { set_dice_source(nullptr); }
  static void script(std::vector<int> values) {
    rolls = std::move(values);
    next_roll = 0;
  }
  static std::size_t rolls_used() { return next_roll; }
};

TEST_F(melee_test, idle_exchanges_count_and_the_second_roll_picks_the_loser) {
  // Defenders 3: three exchanges. Idle (10), a defender falls (71 >= 71), an attacker (70).
  script({10, 50, 71, 50, 70});
  long attackers = 2;
  long defenders = 3;
  melee(attackers, defenders, 71);
  EXPECT_EQ(attackers, 1);
  EXPECT_EQ(defenders, 2);
  EXPECT_EQ(rolls_used(), 5U);
}

TEST_F(melee_test, outnumbering_attackers_fight_on_while_defenders_remain) {
  // One defender, four attackers: one exchange, then up to three more until it falls.
  script({50, 1, 50, 1, 50, 100, 50, 100});
  long attackers = 4;
  long defenders = 1;
  melee(attackers, defenders, 56);
  EXPECT_EQ(attackers, 2);
  EXPECT_EQ(defenders, 0);
  EXPECT_EQ(rolls_used(), 6U) << "the battle ends with the last defender";
}

TEST_F(melee_test, ends_when_the_attackers_are_gone) {
  script({50, 1, 50, 1});
  long attackers = 2;
  long defenders = 5;
  melee(attackers, defenders, 56);
  EXPECT_EQ(attackers, 0);
  EXPECT_EQ(defenders, 5);
  EXPECT_EQ(rolls_used(), 4U);
}

TEST_F(melee_test, large_armies_fight_as_remainders_then_thousands) {
  // Every exchange kills a defender. Remainders 1 against 2: two exchanges, both fall. Then
  // thousands 8 against 9: nine exchanges, all nine fall.
  script(std::vector<int>(2 * (2 + 9), 100));
  long attackers = 8001;
  long defenders = 9002;
  melee(attackers, defenders, 56);
  EXPECT_EQ(attackers, 8001);
  EXPECT_EQ(defenders, 0);
  EXPECT_EQ(rolls_used(), 22U);
}

TEST_F(melee_test, counts_never_go_up_or_below_zero) {
  set_dice_source(nullptr);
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
