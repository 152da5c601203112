/*
 * Checks the angle tables twice over: chosen entries against fixed numbers, then a whole trip
 * through the file. The second test lets load_angles build the missing file and reads it back with
 * the builder taken away.
 */
#include "core/angles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/testing/session_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(angles, entries_truncate_toward_zero) {
  angle_tables t;
  compute_angle_tables(t);
  struct entry {
    const char* table;
    std::int32_t actual;
    std::int32_t expected;
  };
  // Values are cut, not rounded: the sine of 45 degrees gives 70.7 and is stored as 70, that of
  // 359 gives -1.7 and is stored as -1. Arcsine entry 1500 stands for the ratio 0.5, whose 0.5236
  // radians become 52.
  const entry entries[] = {
      {"sine[0]", t.sine[0], 0},
      {"cosine[0]", t.cosine[0], 100},
      {"sine[30]", t.sine[30], 49},
      {"sine[45]", t.sine[45], 70},
      {"sine[90]", t.sine[90], 99},
      {"cosine[90]", t.cosine[90], 0},
      {"cosine[180]", t.cosine[180], -99},
      {"sine[270]", t.sine[270], -99},
      {"sine[359]", t.sine[359], -1},
      {"arcsine[0]", t.arcsine[0], -157},
      {"arcsine[1000]", t.arcsine[1000], 0},
      {"arcsine[1500]", t.arcsine[1500], 52},
      {"arcsine[2000]", t.arcsine[2000], 157},
  };
  for (const entry& e : entries) EXPECT_EQ(e.actual, e.expected) << e.table;
}

class angles_file_test : public session_fixture {
 protected:
  ~angles_file_test() override { game() = game_state{}; }
  scratch_dir dir;
};

TEST_F(angles_file_test, missing_file_is_built_announced_and_read_back) {
  game().build_angles = precompute_angles;
  load_angles();
  EXPECT_EQ(line.sent(), "\r\n\r\nPre-computing angles...\r\n");
  EXPECT_EQ(std::filesystem::file_size("VLAngles.DAT"), angle_tables::size);

  angle_tables expected;
  compute_angle_tables(expected);
  // With the tables emptied and no builder set, the values compared below must come from the file.
  game().angles = angle_tables{};
  game().build_angles = nullptr;
  load_angles();
  EXPECT_EQ(game().angles.sine, expected.sine);
  EXPECT_EQ(game().angles.cosine, expected.cosine);
  EXPECT_EQ(game().angles.arcsine, expected.arcsine);
}

}  // namespace
