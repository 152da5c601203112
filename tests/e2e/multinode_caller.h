#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/multinode_check.h"
#include "tests/e2e/multinode_conquest.h"
#include "tests/e2e/multinode_flight.h"
#include "tests/e2e/multinode_ledger.h"
#include "tests/e2e/multinode_node.h"
#include "tests/e2e/multinode_reading.h"

// One caller's call on one node, as a BBS starts it: drop files in the node's directory, the
// real program on its own line, and a scripted player who registers or logs in, goes through
// the menus the game offers and leaves, unless the call is cut short by a fault at a random
// moment.
namespace e2e::multinode {

enum class fault {
  none,
  kill,     // SIGKILL to the node's process
  hang_up,  // the caller's line closes
};

struct call_plan {
  int node = 1;
  line_type line = line_type::socket;
  fault planned = fault::none;
  std::chrono::milliseconds fault_after{0};  // from the start of the program
  bool fault_in_flight = false;              // fault_after counts from the take-off then
  int actions = 3;                           // menu visits before leaving
  bool voyages = false;                      // flights may go to other planets and stars
  bool sysop_pages = false;                  // the page question is now and then answered yes
  // From then on the run is over: the caller leaves at the next Central Command.
  std::chrono::steady_clock::time_point run_ends = std::chrono::steady_clock::time_point::max();
  bool probe = false;  // a second login of the same player on another node while in the game
  int probe_node = 0;  // that node: one no other call uses
  std::uint32_t seed = 1;
  bool own_pid_namespace = false;  // the program runs in a PID namespace of its own
  leave_gate* gate = nullptr;
  std::vector<pilot> addressees;  // Captains a note may be written to
  conquest_book* conquests = nullptr;
  credit_ledger* credits = nullptr;
};

struct call_outcome {
  bool entered = false;     // logged in: the title screen came
  bool refused = false;     // turned away as already in the game
  bool registered = false;  // a registration went through in this call
  bool ship_built = false;
  fault happened = fault::none;
  double hang_up_seconds = -1.0;      // from the hang-up to the end of the process
  bool hung_up_before_start = false;  // the signal came before the program had begun
  int probes = 0;
  int probes_refused = 0;
  int team_changes = 0;  // teams founded or disbanded
  int messages_written = 0;
  int join_requests = 0;  // asks to join a team that were sent
  // For every key whose answer came: how long after it the first byte did, in microseconds.
  std::vector<std::int64_t> echo_us;
  reading_outcome reading;
  flight_tally flight;
  std::vector<std::string> findings;
};

// Plays the call of player p and brings p's expectation up to date with what it stored or may
// have stored. The caller's whole life is in here: the process has ended when it returns.
call_outcome play_call(const game_dir& dir, const call_plan& plan, player_expectation& p);

}  // namespace e2e::multinode
