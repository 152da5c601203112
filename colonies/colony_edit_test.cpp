/*
 * Checks that an edit starts from the stored colony rather than the copy in memory, that it is
 * refused once the owner has changed, and that edits from two processes do not overwrite each
 * other. The fixture stores one colony for slot 1 before each test. The last test needs no fixture
 * and checks the balancing of the shares on plain records.
 */
#include "colonies/colony_edit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "colonies/colony_test_fixture.h"

namespace {

constexpr int changes = 1000;
constexpr int colony_number = 1;

class colony_edit_test : public colony_test {
 protected:
  colony_edit_test() {
    game().current_slot = 1;
    put_colony(arms_colony(colony_number));
  }
};

TEST_F(colony_edit_test, an_edit_goes_over_what_other_nodes_stored_meanwhile) {
  colony_record elsewhere = stored_colony(colony_number);
  elsewhere.fighters = 77.0;
  put_colony(elsewhere);
  // These stale values exist in memory only. If the edit skipped its reload, they would be stored
  // and the checks on fighters and draft_rate would fail.
  game().colony.fighters = 0.0;
  game().colony.draft_rate = 3.0;

  EXPECT_TRUE(edit_own_colony(colony_number, [](colony_record& c) { c.tax_rate = 12.5; }));
  const colony_record stored = stored_colony(colony_number);
  EXPECT_EQ(stored.tax_rate, 12.5);
  EXPECT_EQ(stored.fighters, 77.0);
  EXPECT_EQ(stored.draft_rate, 0.0) << "only the edited field is set";
}

TEST_F(colony_edit_test, a_colony_someone_else_took_is_left_alone) {
  colony_record taken = stored_colony(colony_number);
  taken.owner = 3;
  put_colony(taken);
  // Shows that the callback was not even called, which the return value and the stored tax rate
  // alone would not prove.
  bool edited = false;
  EXPECT_FALSE(edit_own_colony(colony_number, [&edited](colony_record& c) {
    edited = true;
    c.tax_rate = 40.0;
  }));
  EXPECT_FALSE(edited);
  EXPECT_EQ(stored_colony(colony_number).tax_rate, 0.0);
}

// Each child is a node of its own on the one directory; a pipe starts them together.
template <typename Work>
pid_t start_node(int start_signal, Work work) {
  const pid_t pid = fork();
  if (pid == 0) {
    char go = 0;
    // Blocks until the parent writes, one byte for each child; a read that yields no byte makes
    // the child exit with 1.
    const bool started = read(start_signal, &go, 1) == 1;
    if (started) work();
    // Leaves at once, so that the child neither returns into the test run nor removes anything the
    // parent's fixture still uses.
    _exit(started ? 0 : 1);
  }
  return pid;
}

// Waits for the child to end; -1 means that it did not exit normally, for example because a signal
// killed it.
int exit_status(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The two processes change different fields of the same record. A store based on an outdated read
// would bring back old fighters or an old threshold, so the totals come out exactly only if each
// read and store pair is undivided.
TEST_F(colony_edit_test, two_nodes_changing_one_colony_at_once_lose_nothing) {
  std::array<int, 2> start{};
  ASSERT_EQ(pipe(start.data()), 0);
  const pid_t owner = start_node(start[0], [] {
    for (int i = 1; i <= changes; ++i) {
      edit_own_colony(colony_number, [i](colony_record& c) { c.metal_ores_threshold = i; });
    }
  });
  // An attacker's node takes one fighter at a time, with its own locked read-modify-write.
  const pid_t attacker = start_node(start[0], [] {
    for (int i = 1; i <= changes; ++i) {
      const colony_store_batch locked;
      load_colony(colony_number);
      game().colony.fighters -= 1.0;
      store_colony(colony_number);
    }
  });
  // Written after both forks, two bytes for two children, so that their loops overlap.
  ASSERT_EQ(write(start[1], "go", 2), 2);
  close(start[1]);
  close(start[0]);
  EXPECT_EQ(exit_status(owner), 0);
  EXPECT_EQ(exit_status(attacker), 0);

  const colony_record stored = stored_colony(colony_number);
  EXPECT_EQ(stored.metal_ores_threshold, changes);
  EXPECT_EQ(stored.fighters, -changes);
}

// In the third case the shares sum to 1.32, so each of the seven gives up 0.32 / 7; in the fourth
// they sum to 0.7 and each rises to 1 / 7.
TEST(industry_shares, the_shares_are_brought_back_to_a_sum_of_one) {
  using shares = std::array<double, 7>;
  const struct {
    shares given;
    shares balanced;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1.0}},
      {{0, 0, 0.4, 0, 0, 0, 0}, {0, 0, 1.0, 0, 0, 0, 0}},
      {{0.5, 0.12, 0.2, 0.1, 0.1, 0.1, 0.2},
       {0.5 - 0.32 / 7, 0.12 - 0.32 / 7, 0.2 - 0.32 / 7, 0.1 - 0.32 / 7, 0.1 - 0.32 / 7,
        0.1 - 0.32 / 7, 0.2 - 0.32 / 7}},
      {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
       {1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7}},
      // The small share falls below 0 on the first pass and drops out.
      {{1.0, 0, 0, 1.0, 0, 0.01, 0}, {0.5, 0, 0, 0.5, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    colony_record colony;
    for (std::size_t i = 0; i < c.given.size(); ++i) colony.*industry_share_fields[i] = c.given[i];
    balance_industry_shares(colony);
    for (std::size_t i = 0; i < c.given.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(colony.*industry_share_fields[i], c.balanced[i], 0.0002);
    }
    // The same limits at which the balancing loop stops.
    EXPECT_GT(industry_share_gap(colony), -0.00099);
    EXPECT_LT(industry_share_gap(colony), 0.0002);
  }
}

}  // namespace
