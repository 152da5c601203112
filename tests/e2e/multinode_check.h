#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/e2e/multinode_ledger.h"
#include "tests/e2e/multinode_messages.h"
#include "tests/e2e/multinode_world.h"

// The world after a many-node run, checked file by file against the game's rules and against
// what the run saw its callers do.
namespace e2e::multinode {

enum class registration { no, maybe, yes };

// What the files may hold for one player: every value a field was stored with for sure, or
// may have been stored with when a call ended in a fault right after asking for it.
struct player_expectation {
  pilot who;
  registration registered = registration::no;
  std::set<int> graphics{0};
  std::set<int> expert{0};
  std::set<bool> has_ship{false};
  int fewest_ships = 0;  // ships bought, for sure and maybe
  int most_ships = 0;
  int fewest_kills = 0;  // computer ships destroyed, as seen and as may have been stored
  int most_kills = 0;
  int fewest_deaths = 0;
  int most_deaths = 0;
  int fewest_calls = 0;                    // logins the run saw through
  int most_calls = 0;                      // logins that may have been stored
  std::vector<written_message> written{};  // in the order they were written
};

// Everything in the directory, once no node runs any more. Each finding is one line. With a
// credit ledger the balances are checked against it, else against the seeded ones.
std::vector<std::string> check_world(const game_dir& dir,
                                     const std::vector<player_expectation>& players,
                                     message_ledger& ledger, credit_ledger* credits = nullptr);

// Error log entries other than the ones a run with hang-ups, kills and second logins writes
// as a matter of course: the fatal errors a caller would have seen.
std::vector<std::string> unexpected_log_entries(const game_dir& dir);
// How many logins settled their player's colony list with the colony file.
int settled_colony_lists(const game_dir& dir);

// Replacement files that a writer left beside a game file.
std::vector<std::string> leftover_files(const game_dir& dir);

}  // namespace e2e::multinode
