/*
 * Checks that reset_colony_access closes a Captain's colonies in the data file and leaves those of
 * others alone. The fixture builds small data files in a scratch directory, with slot 1's colony
 * list on disk and slot 0's only in memory, so the two tests cover both ways of getting a list.
 * Results are read back from the stored colonies, not from what the call left in memory.
 */
#include "community/colony_access.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr std::int16_t team_only = 3;
constexpr std::int16_t owner_only = -1;

// Colonies 0 and 1 belong to the current player (slot 0), 2 to slot 1; colony 3 is still in
// slot 1's list but was conquered by slot 2 meanwhile. All are open to team 3.
class colony_access_test : public ::testing::Test {
 protected:
  colony_access_test() {
    game() = game_state{};
    settings().max_players = 4;
    create_roster();
    write_file("VLColony.DAT", std::string(colony_record::size * 4, '\0'));
    game_state& g = game();
    g.colony_count = 4;
    const std::int16_t owners[] = {0, 0, 1, 2};
    for (std::int16_t number = 0; number < 4; ++number) {
      g.colony = colony_record{};
      g.colony.owner = owners[number];
      g.colony.port_access = team_only;
      store_colony(number);
    }
    // store_roster writes the record of current_slot, so the slot is switched to 1 for the write
    // and back to 0 before the player's own record is set up.
    g.current_slot = 1;
    g.roster = roster_record{};
    g.roster.colonies.fill(no_colony);
    g.roster.colonies[0] = 2;
    // The entries between the two used ones hold no_colony, which the reset must pass over rather
    // than stop at.
    g.roster.colonies[4] = 3;
    store_roster();
    g.current_slot = 0;
    g.roster = roster_record{};
    g.roster.colonies.fill(no_colony);
    g.roster.colonies[0] = 0;
    g.roster.colonies[7] = 1;
  }
  ~colony_access_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  static std::int16_t access_of(int number) {
    load_colony(number);
    return game().colony.port_access;
  }

  scratch_dir dir;
};

TEST_F(colony_access_test, TheCurrentPlayersColoniesCloseFromHisRecordInMemory) {
  reset_colony_access(0);
  EXPECT_EQ(access_of(0), owner_only);
  EXPECT_EQ(access_of(1), owner_only);
  EXPECT_EQ(access_of(2), team_only);
}

TEST_F(colony_access_test, AnotherCaptainsColoniesCloseOnlyWhileHeStillOwnsThem) {
  // Copied before the call for the comparison below: fetching another Captain's list must not
  // disturb this one.
  const roster_record mine = game().roster;
  reset_colony_access(1);
  EXPECT_EQ(access_of(2), owner_only);
  EXPECT_EQ(access_of(3), team_only) << "the conqueror's colony is not his to close";
  EXPECT_EQ(access_of(0), team_only);
  EXPECT_EQ(game().current_slot, 0);
  EXPECT_EQ(game().roster.colonies, mine.colonies);
}

}  // namespace
