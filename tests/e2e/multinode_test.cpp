// Many real nodes on one game directory, with kills, hang-ups and maintenance among them: a
// short run on every test run, and the long one when VL_SOAK_MINUTES asks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "tests/e2e/multinode_run.h"

namespace e2e::multinode {
namespace {

void report(const run_config& config, const run_summary& summary) {
  std::cout << summary.line(config) << "\n";
  for (const std::string& finding : summary.findings) ADD_FAILURE() << finding;
}

TEST(ManyNodes, ShortRunWithKillsHangUpsAndMaintenanceLeavesTheWorldSound) {
  run_config config;
  config.seed = static_cast<std::uint32_t>(std::random_device{}());
  const run_summary summary = run_many_nodes(config);
  report(config, summary);
  EXPECT_GT(summary.logins, config.nodes);
  EXPECT_GT(summary.kills + summary.hang_ups, 0);
  EXPECT_GT(summary.maintenance_runs, 0);
}

TEST(ManyNodes, LongRun) {
  const char* minutes = std::getenv("VL_SOAK_MINUTES");
  if (minutes == nullptr || std::atoi(minutes) <= 0) {
    GTEST_SKIP() << "VL_SOAK_MINUTES sets the minutes of the long run";
  }
  run_config config;
  config.nodes = 32;
  config.length = std::chrono::minutes(std::atoi(minutes));
  config.veterans = 24;
  config.recruits = 40;
  config.maintenance_every = std::chrono::seconds(8);
  config.fault_within = std::chrono::milliseconds(1500);
  config.seed = static_cast<std::uint32_t>(std::random_device{}());
  report(config, run_many_nodes(config));
}

}  // namespace
}  // namespace e2e::multinode
