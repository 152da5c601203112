/*
 * Exercises the colony store's batches and passes against real data files, checking both what a
 * store leaves on disk and when it gets there. The fixture resets the shared game state and lays
 * down zeroed colony records; tests then set game().colony, store it by number and read it back
 * through stored_colonists or as raw file bytes. Some tests also start a child process that keeps
 * its locks, to show which records stay open to others.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/short_lock_deadline.h"
#include "tests/support/scratch_dir.h"

namespace {

class colony_store_batch_test : public ::testing::Test {
 protected:
  colony_store_batch_test() {
    game() = game_state{};
    // Three zeroed records of 456 bytes, numbers 0 to 2; a length that is not a whole number of
    // records would make opening a batch fail.
    write_file("VLColony.DAT", std::string(456U * 3, '\0'));
  }
  ~colony_store_batch_test() override { game() = game_state{}; }

  // The load overwrites game().colony, so a test must set colonists again before its next store.
  static double stored_colonists(int number) {
    load_colony(number);
    return game().colony.colonists;
  }

  scratch_dir dir;
};

TEST_F(colony_store_batch_test, every_store_reaches_the_file_at_once_and_the_file_is_let_go) {
  {
    const colony_store_batch outer;
    game().colony.colonists = 10.0;
    store_colony(1);
    EXPECT_EQ(stored_colonists(1), 10.0);
    {
      // A nested batch only raises the depth count from 1 to 2; the file closes when the count
      // returns to 0.
      const colony_store_batch inner;
      game().colony.colonists = 20.0;
      store_colony(2);
    }
    game().colony.colonists = 30.0;
    store_colony(1);
    EXPECT_EQ(stored_colonists(1), 30.0) << "the inner batch left the file open";
    EXPECT_EQ(stored_colonists(2), 20.0);
    // Record -1 gives byte offset -456, which is refused before any lock or write. The try_ form
    // returns the message where store_colony would end the door.
    EXPECT_EQ(std::string(try_store_colony(-1).message),
              "Could not position within 'VLColony.DAT'.");
  }
  game().colony.colonists = 40.0;
  SharedFile other;
  set_shared_file_path(other, "VLColony.DAT");
  ASSERT_EQ(open_shared_file(other, open_mode::update, true, false), file_ok)
      << "the batch still holds the file";
  close_shared_file(other);
  EXPECT_EQ(std::string(try_store_colony(0).message), "");
  EXPECT_EQ(stored_colonists(0), 40.0);
}

// Another node in the middle of a locked step on colony 1.
child_holding colony_one_held() {
  return child_holding([] {
    // Never deleted, so the batch's destructor does not run and the lock taken by the load below
    // stays held.
    static colony_store_batch* held = new colony_store_batch;
    load_colony(1);
    return held != nullptr ? 0 : 1;
  });
}

TEST_F(colony_store_batch_test, a_step_on_one_colony_keeps_other_nodes_off_that_colony_only) {
  child_holding other_node = colony_one_held();
  ASSERT_EQ(other_node.setup_result(), 0);
  update_colony_record(2, [](colony_record& c) { c.colonists = 5.0; });
  EXPECT_EQ(stored_colonists(2), 5.0);
  // Outside a batch a load opens the file for reading and takes no record lock; inside one, as
  // below, it must lock the record first and so fails.
  EXPECT_EQ(stored_colonists(1), 0.0) << "readers still read it";
  // The other node never lets go: the wait for it ends soon.
  const short_lock_deadline soon;
  const colony_store_batch mine;
  EXPECT_EQ(std::string(try_load_colony(1).message), "Could not read 'VLColony.DAT'.");
  EXPECT_EQ(std::string(try_store_colony(1).message), "Could not write 'VLColony.DAT'.");
}

TEST_F(colony_store_batch_test, a_pass_writes_its_changes_at_the_end_unless_a_roster_changed) {
  settings().max_players = 2;
  create_roster();
  const std::string before = read_file("VLColony.DAT");
  {
    const colony_file_pass pass;
    game().colony.colonists = 7.0;
    store_colony(0);
    load_colony(0);
    EXPECT_EQ(game().colony.colonists, 7.0);
    EXPECT_EQ(read_file("VLColony.DAT"), before) << "nothing written yet";
    update_roster(1, [](roster_record& r) { r.kills = 3; });
    game().colony.colonists = 8.0;
    // The roster change makes this store write at once, as one span from the first to the last
    // changed record: 0 to 2, with the untouched record 1 between them. Later stores wait again.
    store_colony(2);
    EXPECT_NE(read_file("VLColony.DAT"), before) << "written with the roster's change";
    game().colony.colonists = 9.0;
    store_colony(1);
  }
  EXPECT_EQ(stored_colonists(0), 7.0);
  EXPECT_EQ(stored_colonists(1), 9.0);
  EXPECT_EQ(stored_colonists(2), 8.0);
}

TEST_F(colony_store_batch_test, a_roster_read_pass_reads_again_once_a_record_changed) {
  settings().max_players = 2;
  create_roster();
  const roster_read_pass pass;
  roster_record r;
  load_roster_of(1, r);
  EXPECT_EQ(r.kills, 0);
  update_roster(1, [](roster_record& on_disk) { on_disk.kills = 4; });
  // The update dropped the pass's roster copy, so this load goes to disk.
  load_roster_of(1, r);
  EXPECT_EQ(r.kills, 4);
}

class colony_range_pass_test : public colony_store_batch_test {
 protected:
  // Three runs of records: 0-31, 32-63 and 64-69.
  colony_range_pass_test() { write_file("VLColony.DAT", std::string(456U * 70, '\0')); }
};

TEST_F(colony_range_pass_test, changes_reach_the_file_when_the_pass_moves_past_their_run) {
  const std::string before = read_file("VLColony.DAT");
  {
    const colony_range_pass pass;
    game().colony.colonists = 7.0;
    store_colony(3);
    load_colony(3);
    EXPECT_EQ(game().colony.colonists, 7.0);
    EXPECT_EQ(read_file("VLColony.DAT"), before) << "nothing written yet";
    // 40 - 40 % 32 = 32, so the copy moves to records 32-63, after writing back record 3.
    load_colony(40);
    const std::string moved_on = read_file("VLColony.DAT");
    EXPECT_NE(moved_on, before) << "the first run went back when the pass left it";
    game().colony.colonists = 9.0;
    // Moves on to the run at 64, where 69 is the sixth and last record. Nothing changed in 32-63,
    // so the file stays as it was until the pass ends.
    store_colony(69);
    EXPECT_EQ(read_file("VLColony.DAT"), moved_on);
  }
  EXPECT_EQ(stored_colonists(3), 7.0);
  EXPECT_EQ(stored_colonists(69), 9.0);
  EXPECT_EQ(stored_colonists(40), 0.0);
}

// Another node's standings pass, gone on from the first run to the second.
TEST_F(colony_range_pass_test, other_nodes_wait_only_for_the_run_the_pass_is_in) {
  child_holding other_node([] {
    static colony_range_pass* pass = new colony_range_pass;
    load_colony(1);
    // Leaving the first run releases its lock, so only 32-63 stay held.
    load_colony(40);
    return pass != nullptr ? 0 : 1;
  });
  ASSERT_EQ(other_node.setup_result(), 0);
  update_colony_record(1, [](colony_record& c) { c.colonists = 5.0; });
  update_colony_record(69, [](colony_record& c) { c.colonists = 6.0; });
  EXPECT_EQ(stored_colonists(1), 5.0);
  EXPECT_EQ(stored_colonists(69), 6.0);
  const short_lock_deadline soon;
  const colony_store_batch mine;
  EXPECT_EQ(std::string(try_store_colony(41).message), "Could not write 'VLColony.DAT'.");
}

}  // namespace
