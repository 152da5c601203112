#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "tests/support/scratch_dir.h"

namespace {

class colony_store_batch_test : public ::testing::Test {
 protected:
  colony_store_batch_test() {
    game() = game_state{};
    write_file("VLColony.DAT", std::string(456U * 3, '\0'));
  }
  ~colony_store_batch_test() override { game() = game_state{}; }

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
      const colony_store_batch inner;
      game().colony.colonists = 20.0;
      store_colony(2);
    }
    game().colony.colonists = 30.0;
    store_colony(1);
    EXPECT_EQ(stored_colonists(1), 30.0) << "the inner batch left the file open";
    EXPECT_EQ(stored_colonists(2), 20.0);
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

}  // namespace
