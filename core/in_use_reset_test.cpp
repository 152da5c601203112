/*
 * Checks that the reset touches named slots alone. All five records are stored as in use, but only
 * slots 0 and 3 get a name, so 1, 2 and 4 keep their flag.
 */
#include "core/in_use_reset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/fake_clock.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(ResetInUse, ClearsTheFlagOfEveryUsedSlotOnly) {
  scratch_dir dir;
  scoped_fake_clock time;
  game() = game_state{};
  settings().max_players = 5;
  load_index();
  for (std::int16_t slot = 0; slot < 5; ++slot) {
    game().current_slot = slot;
    game().roster.in_use = 1;
    // A different count per slot shows that the other fields survive and no records are mixed up.
    game().roster.kills = static_cast<std::int16_t>(10 + slot);
    store_roster();
  }
  std::strcpy(game().index[0].user_name, "FIRST");
  std::strcpy(game().index[3].user_name, "FOURTH");
  // The names must be on disk, because reset_in_use loads the index again.
  store_index();

  reset_in_use();

  const std::uint8_t expected_in_use[] = {0, 1, 1, 0, 1};
  for (std::int16_t slot = 0; slot < 5; ++slot) {
    game().current_slot = slot;
    load_roster();
    EXPECT_EQ(game().roster.in_use, expected_in_use[slot]) << slot;
    EXPECT_EQ(game().roster.kills, 10 + slot);
  }
  game() = game_state{};
  settings() = game_settings{};
}

}  // namespace
