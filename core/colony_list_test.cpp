/*
 * Checks settle_colony_list against a colony file written for each test. One case mixes lost,
 * kept, missing and out-of-range colonies; the other gives the slot more colonies than its list
 * can hold.
 */
#include "core/colony_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "tests/support/scratch_dir.h"

namespace {

using colony_list = std::array<std::int16_t, colonies_per_player>;

constexpr int slot = 2;

class colony_list_test : public ::testing::Test {
 protected:
  colony_list_test() { game() = game_state{}; }
  ~colony_list_test() override { game() = game_state{}; }

  // Lays down a zeroed file of full length, then stores one record per owner; colony_count is set
  // to match.
  static void write_owners(const std::vector<std::int16_t>& owners) {
    game().colony_count = static_cast<std::int16_t>(owners.size());
    write_file("VLColony.DAT", std::string(colony_record::size * owners.size(), '\0'));
    for (std::size_t n = 0; n < owners.size(); ++n) {
      game().colony = colony_record{};
      game().colony.number = static_cast<std::int16_t>(n);
      game().colony.owner = owners[n];
      store_colony(static_cast<int>(n));
    }
  }

  scratch_dir dir;
};

colony_list listing(std::initializer_list<std::int16_t> first) {
  colony_list list;
  list.fill(no_colony);
  std::copy(first.begin(), first.end(), list.begin());
  return list;
}

TEST_F(colony_list_test, the_list_follows_the_owners_in_the_colony_file) {
  // Colonies 0, 2 and 4 are the slot's; 1 went to slot 3, 3 is free, 9 is past the galaxy.
  write_owners({slot, 3, slot, -2, slot});
  colony_list list = listing({1, 0, 9, 3});
  // Colony 1 belongs to slot 3 and colony 3 to nobody, so both entries are emptied; 0 and the
  // unknown 9 stay. Of the missing ones, 2 takes entry 11 and 4 takes entry 10.
  EXPECT_TRUE(settle_colony_list(slot, list));
  colony_list expected = listing({no_colony, 0, 9});
  expected[11] = 2;
  expected[10] = 4;
  EXPECT_EQ(list, expected);
}

TEST_F(colony_list_test, owned_colonies_beyond_a_full_list_stay_off_it) {
  std::vector<std::int16_t> owners(14, slot);
  write_owners(owners);
  colony_list list;
  // The twelve entries hold colonies 13 down to 2, so 0 and 1 are owned but find no free entry.
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<std::int16_t>(13 - i);
  const colony_list before = list;
  EXPECT_FALSE(settle_colony_list(slot, list));
  EXPECT_EQ(list, before);
}

}  // namespace
