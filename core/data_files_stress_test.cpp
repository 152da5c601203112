/*
 * Seeds the roster, colony and index files in a scratch directory, then forks processes that work
 * on them until a shared deadline. After the fork each process has its own copy of game() and
 * settings(), so the nodes meet only through the files. A node cycles through six steps, a store
 * and a load for each kind of data, and stops at the first failed call or inconsistent load. Its
 * exit status carries the verdict to the parent, which waits for all nodes before the test ends.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tests/support/scratch_dir.h"

// Several nodes load and store the same roster and colony records and replace the index over
// and over. Every record a node writes is made from one stamp, so a record that mixes two
// writes, a short file or a failed open shows at once. VL_STRESS_SECONDS sets how long it runs.

namespace {

constexpr int nodes = 4;
// Differs from 0 and from run_node's failure codes 1 and 2, so a child that exits early with
// status 0 cannot pass.
constexpr int finished = 42;

// Unset, non-numeric, zero and negative values all give 2 seconds.
int stress_seconds() {
  const char* text = std::getenv("VL_STRESS_SECONDS");
  const int seconds = text != nullptr ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 2;
}

void stamp_roster(roster_record& r, std::int32_t stamp) {
  std::snprintf(r.user_name, sizeof r.user_name, "P%d", stamp);
  r.total_calls = stamp;
  // Keeps only the stamp's low byte: 10000001 fills with 129.
  r.explored.fill(static_cast<std::uint8_t>(stamp));
  for (char(&macro)[macro_width] : r.macros) {
    std::memset(macro, 'a' + stamp % 26, macro_width - 1);
  }
  r.bank_credits = stamp;
  r.ship.x = stamp;
  r.ship.barge_fighters = stamp;
}

// Takes total_calls as the stamp and restamps a copy. Fields that stamp_roster leaves alone stay
// equal, so only a stamped field that disagrees with total_calls makes the encoded bytes differ.
bool roster_is_whole(const roster_record& r) {
  roster_record expected = r;
  stamp_roster(expected, r.total_calls);
  return encode(expected) == encode(r);
}

void stamp_colony(colony_record& c, std::int32_t stamp) {
  c.last_update = stamp;
  std::snprintf(c.name, sizeof c.name, "C%d", stamp);
  c.mining = stamp;
  c.colonists = stamp;
  c.construction_share = stamp;
}

bool colony_is_whole(const colony_record& c) {
  colony_record expected = c;
  stamp_colony(expected, c.last_update);
  return encode(expected) == encode(c);
}

void stamp_index(std::int32_t stamp) {
  game().roster_created_time = stamp;
  for (int slot = 0; slot < player_slots(); ++slot) {
    index_entry& entry = game().index[static_cast<std::size_t>(slot)];
    // The remainder keeps team within 0 to no_team.
    entry.team = static_cast<std::int16_t>(stamp % (no_team + 1));
    std::snprintf(entry.captain_name, sizeof entry.captain_name, "I%d", stamp);
  }
}

// Restamps the loaded index in place from its own roster_created_time. Bytes after each name's
// terminator are not rewritten, so memcmp sees only stamped differences. The loaded index is put
// back afterwards.
bool index_is_whole() {
  const game_state before = game();
  stamp_index(before.roster_created_time);
  const bool whole = std::memcmp(&before.index, &game().index, sizeof before.index) == 0;
  game().index = before.index;
  return whole;
}

bool succeeded(const file_failure& failure) {
  if (failure.failed()) std::fprintf(stderr, "node %d: %s\n", getpid(), failure.message);
  return !failure.failed();
}

// One node's loop: 0 when every operation worked and every record came back whole.
int run_node(int node, std::chrono::steady_clock::time_point until) {
  game_state& g = game();
  for (std::int32_t serial = 1; std::chrono::steady_clock::now() < until; ++serial) {
    // Node 0 at serial 7 gives 10000007 and node 3 gives 40000007; stamps stay distinct between
    // nodes while serial is below 10 million.
    const std::int32_t stamp = (node + 1) * 10'000'000 + serial;
    const int number = serial % 2;
    // The roster calls take their slot from current_slot, while the colony calls are passed
    // number.
    g.current_slot = static_cast<std::int16_t>(number);
    bool whole = true;
    bool worked = true;
    switch (serial % 6) {
      case 0:
        stamp_roster(g.roster, stamp);
        worked = succeeded(try_store_roster());
        break;
      case 1:
        worked = succeeded(try_load_roster());
        whole = roster_is_whole(g.roster);
        break;
      case 2:
        stamp_colony(g.colony, stamp);
        worked = succeeded(try_store_colony(number));
        break;
      case 3:
        worked = succeeded(try_load_colony(number));
        whole = colony_is_whole(g.colony);
        break;
      case 4:
        stamp_index(stamp);
        worked = succeeded(try_store_index());
        break;
      default:
        worked = succeeded(try_load_index());
        whole = index_is_whole();
        break;
    }
    // Tested before whole, which means nothing after a failed load.
    if (!worked) return 1;
    if (!whole) {
      std::fprintf(stderr, "node %d: torn record in step %d\n", getpid(), serial % 6);
      return 2;
    }
  }
  return finished;
}

TEST(ManyNodes, ShareRecordsWithoutShortReadsTornRecordsOrLockFailures) {
  scratch_dir dir;
  game() = game_state{};
  settings().max_players = 8;
  write_file("VLColony.DAT", "");
  ASSERT_FALSE(try_create_roster().failed());
  // Serial starts at 1, so a node's first step is a roster load; these records must already carry
  // a consistent stamp by then.
  for (std::int16_t number = 0; number < 2; ++number) {
    game().current_slot = number;
    stamp_roster(game().roster, 0);
    ASSERT_FALSE(try_store_roster().failed());
    stamp_colony(game().colony, 0);
    ASSERT_FALSE(try_store_colony(number).failed());
  }
  stamp_index(0);
  ASSERT_FALSE(try_store_index().failed());

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(stress_seconds());
  std::vector<pid_t> children;
  for (int node = 0; node < nodes; ++node) {
    const pid_t pid = fork();
    // _exit keeps the child from running the parent's test teardown and scratch_dir destructor.
    if (pid == 0) _exit(run_node(node, until));
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == finished) << "status " << status;
  }
  // Both are process-wide, so they are reset for later tests.
  game() = game_state{};
  settings() = game_settings{};
}

}  // namespace
