#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/multinode_ledger.h"

// A BBS with many nodes on one game directory for a while: every node calls in again and
// again with one of the players, a share of the calls is cut short by a kill or a hang-up at a
// random moment, the sysop's maintenance runs now and then while players are in the game, and
// at the end every player logs in once more and the whole world is checked.
namespace e2e::multinode {

struct run_config {
  int nodes = 4;
  std::chrono::seconds length{6};
  int veterans = 4;
  int recruits = 6;
  double kill_share = 0.3;
  double hang_up_share = 0.2;
  double probe_share = 0.15;
  std::chrono::milliseconds fault_within{800};  // a fault falls this long after the start at most
  std::chrono::milliseconds maintenance_every{2000};
  double flight_fault_share = 0.3;  // of the calls planned without a fault, those cut in flight
  std::chrono::milliseconds flight_fault_within{3000};  // after the take-off
  bool voyages = false;
  bool sysop_pages = false;     // now and then a caller pages the absent sysop: 15 s each time
  bool pid_namespaces = false;  // the programs of even nodes run in PID namespaces of their own
  std::chrono::milliseconds sysop_edit_every{1500};
  std::chrono::milliseconds stamp_every{200};
  std::uint32_t seed = 1;
};

struct run_summary {
  int calls = 0;
  int logins = 0;
  int registrations = 0;
  int ships = 0;
  int kills = 0;
  int hang_ups = 0;
  int slow_hang_ups = 0;   // the process took longer than two seconds to end
  int early_hang_ups = 0;  // before the program had begun
  double slowest_hang_up = 0.0;
  int probes = 0;
  int probes_refused = 0;
  int team_changes = 0;
  int maintenance_runs = 0;
  int ship_renames = 0;  // by the sysop in the editor, for sure
  int stamps = 0;        // records written in two places at once to catch torn writes
  int messages = 0;      // seen in the base
  int messages_written = 0;
  int join_requests = 0;
  int offers_sent = 0;
  int offers_accepted = 0;
  int colonies_freed = 0;
  int lists_settled = 0;
  int conquests = 0;          // seen through to the end of the report
  int conquests_in_game = 0;  // of a colony whose holder was in a call at that moment
  int colonies_founded = 0;
  int flights = 0;
  int ships_destroyed = 0;
  credit_figures credits;
  // Every key's echo: from the key sent to the first byte back, in microseconds.
  std::vector<std::int64_t> echo_us;
  double seconds = 0.0;
  std::vector<std::string> findings;

  // The echo time below which the share q (0 to 1) of the keys were answered; 0 without keys.
  std::int64_t echo_percentile(double q) const;
  // One line: what the run tried and what it found.
  std::string line(const run_config& config) const;
};

run_summary run_many_nodes(const run_config& config);

}  // namespace e2e::multinode
