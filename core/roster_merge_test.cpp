/*
 * Runs keep_changes_of_other_nodes on records built in memory, with no file involved. A table
 * gives the colony lists and bank credits of base, on_disk and mine with the result expected in
 * mine, and one parameterised test goes through its rows. A separate test covers the explored
 * flags and the last message read, which the table leaves out.
 */
#include "core/roster_merge.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace {

using colony_list = std::array<std::int16_t, colonies_per_player>;

// A number's place in numbers becomes its entry in the list, and the entries after them hold
// no_colony. At most colonies_per_player numbers fit.
colony_list list_of(const std::vector<std::int16_t>& numbers) {
  colony_list list;
  list.fill(no_colony);
  for (std::size_t i = 0; i < numbers.size(); ++i) list[i] = numbers[i];
  return list;
}

roster_record with(const colony_list& colonies, double bank) {
  roster_record r;
  r.colonies = colonies;
  r.bank_credits = bank;
  return r;
}

struct merge_case {
  const char* what;
  colony_list base, on_disk, mine, merged;
  double base_bank, disk_bank, mine_bank, merged_bank;
};

// GoogleTest finds this overload by argument-dependent lookup and shows a failing row by its
// sentence instead of its bytes.
void PrintTo(const merge_case& c, std::ostream* out) { *out << c.what; }

// The lists are compared entry by entry, so positions count too. In the third row 3 is gone from
// disk and its entry becomes -1, while 5 and 8 stay where they were. In the transfer row the disk
// moved by 1250 - 1000 = 250, so 400 becomes 650.
const merge_case merge_cases[] = {
    {"nothing changed elsewhere: mine is stored as it is", list_of({3, 5}), list_of({3, 5}),
     list_of({3, 5, 9}), list_of({3, 5, 9}), 100.0, 100.0, 40.0, 40.0},
    {"a colony taken out elsewhere stays out", list_of({3, 5, 7}), list_of({3, -1, 7}),
     list_of({3, 5, 7}), list_of({3, -1, 7}), 0.0, 0.0, 0.0, 0.0},
    {"taken out elsewhere while mine gained one", list_of({3, 5}), list_of({-1, 5}),
     list_of({3, 5, 8}), list_of({-1, 5, 8}), 0.0, 0.0, 0.0, 0.0},
    {"a colony this node gave up stays given up", list_of({3, 5}), list_of({3, 5}),
     list_of({-1, 5}), list_of({-1, 5}), 0.0, 0.0, 0.0, 0.0},
    {"a colony given elsewhere joins in a free entry", list_of({3}), list_of({3, 6}),
     list_of({-1, 4}), list_of({6, 4}), 0.0, 0.0, 0.0, 0.0},
    {"a colony given elsewhere that this node listed too is listed once", list_of({}), list_of({6}),
     list_of({6}), list_of({6}), 0.0, 0.0, 0.0, 0.0},
    {"a transfer received elsewhere adds to what this node spent", list_of({}), list_of({}),
     list_of({}), list_of({}), 1000.0, 1250.0, 400.0, 650.0},
    {"credits taken elsewhere are taken here too", list_of({}), list_of({}), list_of({}),
     list_of({}), 1000.0, 900.0, 1000.0, 900.0},
};

class RosterMerge : public ::testing::TestWithParam<merge_case> {};

TEST_P(RosterMerge, KeepsWhatOtherNodesChangedAndEverythingElseOfMine) {
  const merge_case& c = GetParam();
  roster_record mine = with(c.mine, c.mine_bank);
  // These differ from the values on disk, so a merge that copied the whole record would be
  // noticed.
  mine.kills = 3;
  mine.ship.hull_points = 300;
  roster_record on_disk = with(c.on_disk, c.disk_bank);
  on_disk.kills = 1;
  on_disk.in_use = 0;
  mine.in_use = 1;
  keep_changes_of_other_nodes(with(c.base, c.base_bank), on_disk, mine);
  EXPECT_EQ(mine.colonies, c.merged);
  EXPECT_DOUBLE_EQ(mine.bank_credits, c.merged_bank);
  EXPECT_EQ(mine.kills, 3);
  EXPECT_EQ(mine.in_use, 1);
  EXPECT_EQ(mine.ship.hull_points, 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, RosterMerge, ::testing::ValuesIn(merge_cases));

TEST(RosterMergeFlags, ExploredSystemsAddUpAndTheLaterLastReadMessageCounts) {
  roster_record base;
  roster_record on_disk;
  roster_record mine;
  on_disk.explored[7] = 1;
  mine.explored[9] = 1;
  on_disk.last_message_read = 40;
  mine.last_message_read = 25;
  keep_changes_of_other_nodes(base, on_disk, mine);
  EXPECT_EQ(mine.explored[7], 1);
  EXPECT_EQ(mine.explored[9], 1);
  EXPECT_EQ(mine.explored[8], 0);
  EXPECT_EQ(mine.last_message_read, 40);
  // mine holds 40 from the first call, and a lower number on disk must not pull it back.
  on_disk.last_message_read = 10;
  keep_changes_of_other_nodes(base, on_disk, mine);
  EXPECT_EQ(mine.last_message_read, 40);
}

}  // namespace
