// Many real nodes on one game directory, with kills, hang-ups and maintenance among them: a
// short run on every test run, and the long one when VL_SOAK_MINUTES asks for it (on
// VL_SOAK_NODES nodes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tests/e2e/multinode_caller.h"
#include "tests/e2e/multinode_load.h"
#include "tests/e2e/multinode_run.h"
#include "tests/e2e/multinode_world.h"

namespace e2e::multinode {
namespace {

void report(const run_config& config, const run_summary& summary) {
  std::cout << summary.line(config) << "\n";
  for (const std::string& finding : summary.findings) ADD_FAILURE() << finding;
}

// The runs of every test run: six nodes for four seconds, as many calls, maintenance passes,
// sysop's edits and stamps as four nodes have in six, more of them at once.
run_config short_run() {
  run_config config;
  config.nodes = 6;
  config.length = std::chrono::seconds(4);
  config.maintenance_every = std::chrono::milliseconds(1333);
  config.sysop_edit_every = std::chrono::milliseconds(1000);
  config.stamp_every = std::chrono::milliseconds(133);
  return config;
}

TEST(ManyNodes, ShortRunWithKillsHangUpsAndMaintenanceLeavesTheWorldSound) {
  run_config config = short_run();
  config.seed = static_cast<std::uint32_t>(std::random_device{}());
  const run_summary summary = run_many_nodes(config);
  report(config, summary);
  EXPECT_GT(summary.logins, config.nodes);
  EXPECT_GT(summary.kills + summary.hang_ups, 0);
  EXPECT_GT(summary.maintenance_runs, 0);
}

// Containers that mount one game directory: the callers of every other node run in PID
// namespaces of their own, where each program is process 1 and process ids mean nothing to
// the other nodes.
TEST(ManyNodes, NodesInOtherPidNamespacesShareOneGameDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "programs in PID namespaces of their own need root";
  run_config config = short_run();
  config.pid_namespaces = true;
  config.seed = static_cast<std::uint32_t>(std::random_device{}());
  const run_summary summary = run_many_nodes(config);
  report(config, summary);
  EXPECT_GT(summary.logins, config.nodes);
  EXPECT_GT(summary.kills + summary.hang_ups, 0);
}

// Other work on the host keeps every core busy: a caller who hangs up still leaves the game
// at once, whatever the other nodes and the maintenance hold at that moment. It occupies every
// core for its run, so it runs when VL_LOADED_RUN asks for it.
TEST(ManyNodes, HangUpsEndTheDoorQuicklyOnALoadedMachine) {
  if (std::getenv("VL_LOADED_RUN") == nullptr) {
    GTEST_SKIP() << "VL_LOADED_RUN=1 runs nodes beside busy processes on every core";
  }
  run_config config;
  config.nodes = 8;
  config.length = std::chrono::seconds(8);
  config.kill_share = 0.1;
  config.hang_up_share = 0.6;
  config.fault_within = std::chrono::milliseconds(1500);
  config.seed = static_cast<std::uint32_t>(std::random_device{}());
  const cpu_load load(static_cast<int>(std::thread::hardware_concurrency()),
                      std::chrono::seconds(60));
  const run_summary summary = run_many_nodes(config);
  report(config, summary);
  EXPECT_GT(summary.hang_ups, 0);
  EXPECT_EQ(summary.slow_hang_ups, 0)
      << "slowest hang-up ended after " << summary.slowest_hang_up << " s";
}

// The first callers of a new installation arrive together: every node finds the world
// missing at once, some die while building it, and still one sound world comes out.
TEST(ManyNodes, FirstStartOnManyNodesAtOnceBuildsOneWorld) {
  constexpr int nodes = 8;
  game_dir dir;
  write_configuration(dir);
  std::vector<player_expectation> players;
  for (const pilot& p : make_pilots(0, nodes)) players.push_back({p});
  std::vector<std::string> findings;
  std::mutex found;
  const auto wave = [&](bool with_kills) {
    std::vector<std::thread> callers;
    for (int node = 1; node <= nodes; ++node) {
      callers.emplace_back([&, node, with_kills] {
        call_plan plan;
        plan.node = node;
        plan.line = node % 2 == 0 ? line_type::socket : line_type::pty;
        plan.actions = 1;
        plan.seed = static_cast<std::uint32_t>(node);
        if (with_kills && node % 3 == 0) {
          plan.planned = fault::kill;
          plan.fault_after = std::chrono::milliseconds(10 * node);
        }
        const call_outcome out = play_call(dir, plan, players[static_cast<std::size_t>(node - 1)]);
        const std::lock_guard lock(found);
        findings.insert(findings.end(), out.findings.begin(), out.findings.end());
      });
    }
    for (std::thread& t : callers) t.join();
  };
  wave(true);
  wave(false);
  message_ledger ledger;
  for (std::string& finding : check_world(dir, players, ledger)) findings.push_back(finding);
  for (const std::string& finding : findings) ADD_FAILURE() << finding;
}

// The long run's callers: two Captains a node, three in eight of them veterans, as far as the
// roster holds them; they also fly to other planets and stars.
run_config long_run(int nodes, std::chrono::seconds length) {
  run_config config;
  config.nodes = nodes;
  config.length = length;
  const int captains = std::clamp(2 * nodes, 8, max_players);
  config.veterans = captains * 3 / 8;
  config.recruits = captains - config.veterans;
  config.maintenance_every = std::chrono::seconds(8);
  config.fault_within = std::chrono::milliseconds(1500);
  config.flight_fault_within = std::chrono::seconds(40);
  config.voyages = true;
  config.sysop_pages = true;
  config.seed = static_cast<std::uint32_t>(std::random_device{}());
  return config;
}

int environment_number(const char* name, int fallback) {
  const char* value = std::getenv(name);
  const int number = value != nullptr ? std::atoi(value) : 0;
  return number > 0 ? number : fallback;
}

// VL_SOAK_NODES nodes (32 unless it says otherwise) for VL_SOAK_MINUTES, after one node alone
// for a minute: the echo of many nodes stays within twice that of one, and every hang-up
// ends its door within two seconds.
TEST(ManyNodes, LongRun) {
  const int minutes = environment_number("VL_SOAK_MINUTES", 0);
  if (minutes == 0) GTEST_SKIP() << "VL_SOAK_MINUTES sets the minutes of the long run";
  const run_config one = long_run(1, std::chrono::minutes(1));
  const run_summary alone = run_many_nodes(one);
  report(one, alone);
  const run_config config =
      long_run(environment_number("VL_SOAK_NODES", 32), std::chrono::minutes(minutes));
  const run_summary many = run_many_nodes(config);
  report(config, many);
  std::cout << "key echo p50/p99: " << alone.echo_percentile(0.5) << "/"
            << alone.echo_percentile(0.99) << " us at 1 node, " << many.echo_percentile(0.5) << "/"
            << many.echo_percentile(0.99) << " us at " << config.nodes << " nodes; slowest hang-up "
            << many.slowest_hang_up << " s\n";
  EXPECT_LE(many.echo_percentile(0.99), 2 * alone.echo_percentile(0.99));
  EXPECT_EQ(many.slow_hang_ups, 0);
}

}  // namespace
}  // namespace e2e::multinode
