/*
 * Checks change_teams against real files in a scratch directory. One test forks two processes that
 * change different teams of the same file at once, then looks for lost or doubled members; the
 * other has a rule edit the tables and decline. Both reset the global game and settings at their
 * end.
 */
#include "community/team_table.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int rounds = 150;
// The exit code of a child that got through all its rounds; an early end shows as another status.
constexpr int finished = 42;

bool holds(const team_record& team, std::int16_t slot) {
  return std::find(team.members.begin(), team.members.end(), slot) != team.members.end();
}

// One node: its Captain joins and leaves his team over and over and ends on it.
int join_and_leave(std::int16_t slot, int team) {
  for (int round = 0; round < rounds; ++round) {
    change_teams(
        [&](const team_tables& t) { return join_team(t, slot, team) == join_result::joined; });
    // The last round leaves out the leaving: 150 joins and 149 leaves end with the Captain on the
    // team.
    if (round + 1 < rounds)
      change_teams([&](const team_tables& t) { return leave_team(t, slot).left; });
  }
  return finished;
}

TEST(TeamTable, TwoNodesChangingTwoTeamsAtOnceLoseNeitherChange) {
  scratch_dir dir;
  game() = game_state{};
  settings().max_players = 8;
  create_roster();
  for (index_entry& entry : game().index) entry.team = no_team;
  store_index();
  // Slots 0 and 1 found the teams before the fork, so slots 2 and 3 can join teams 0 and 1.
  for (std::int16_t leader = 0; leader < 2; ++leader) {
    change_teams([leader](const team_tables& t) {
      int number = 0;
      const char name[] = {'T', static_cast<char>('0' + leader), '\0'};
      return found_team(t, leader, name, name, number) == found_result::founded;
    });
  }

  std::vector<pid_t> nodes;
  for (int node = 0; node < 2; ++node) {
    const pid_t pid = fork();
    // _exit keeps the child from running the parent's exit handlers or going on with the tests.
    if (pid == 0) _exit(join_and_leave(static_cast<std::int16_t>(2 + node), node));
    nodes.push_back(pid);
  }
  for (const pid_t pid : nodes) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == finished) << "status " << status;
  }

  // The children changed only the files and their own memory, so the parent must load both tables
  // again.
  load_teams();
  load_index();
  for (int node = 0; node < 2; ++node) {
    const auto slot = static_cast<std::int16_t>(2 + node);
    const team_record& team = game().teams[static_cast<std::size_t>(node)];
    EXPECT_TRUE(holds(team, slot)) << "node " << node << " lost its join";
    // Exactly one entry: repeated joining must not leave a second one behind.
    EXPECT_EQ(std::count(team.members.begin(), team.members.end(), slot), 1);
    EXPECT_EQ(game().index[static_cast<std::size_t>(slot)].team, node);
    EXPECT_EQ(team.members[0], node) << "the leader stays";
  }
  game() = game_state{};
  settings() = game_settings{};
}

TEST(TeamTable, AChangeThatDeclinesWritesNothing) {
  scratch_dir dir;
  game() = game_state{};
  settings().max_players = 8;
  create_roster();
  load_teams();
  const std::string before = read_file("VLTeams.DAT");
  // The edits do reach game(), so the checks below look at the file and at a freshly loaded index.
  EXPECT_FALSE(change_teams([](const team_tables& t) {
    std::strcpy(t.teams[0].name, "Never Stored");
    t.index[0].team = 7;
    return false;
  }));
  EXPECT_EQ(read_file("VLTeams.DAT"), before);
  load_index();
  EXPECT_NE(game().index[0].team, 7);
  game() = game_state{};
  settings() = game_settings{};
}

}  // namespace
