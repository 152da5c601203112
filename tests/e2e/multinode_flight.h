#pragma once

#include <string>
#include <vector>

#include "tests/e2e/multinode_check.h"
#include "tests/e2e/multinode_steps.h"

// A caller's flight from the Flight Line of Central Command: take-off, scans, navigation to a
// planet of the system or to another star, combat with the computer ships met on the way, and
// back into orbit to end the flight, as a pilot does while the world ticks on.
namespace e2e::multinode {

// What the flights of one call came to.
struct flight_tally {
  int flights = 0;          // take-offs
  int ships_destroyed = 0;  // computer ships the caller saw his weapons destroy
};

// Flies from Central Command and is back at it (true, Central Command's menu coming), or the
// call ended on the way (false). With voyages the flight may go on to another planet or leave
// the system for another star; without them it leaves orbit and comes back to it, as short
// as a flight can be. p's expectation is
// brought up to date with what the roster may hold for the ship, the kills and the deaths.
bool fly(call_steps& steps, const game_dir& dir, player_expectation& p, bool voyages,
         flight_tally& tally);

// The player's ship as the roster holds it orbits a planet; false also when it cannot be read.
// A call cut short in flight leaves the ship where it was, between planets or stars.
bool ship_in_orbit(const game_dir& dir, const std::string& user);

// What a node killed or hung up in flight must never leave in the roster: a ship in two places
// (in orbit away from its planet, in no frame) or in another player's record, more hull points
// than its hulls hold, kills and deaths outside what the run saw. The flight objects themselves
// live in each node's memory only; the roster's ship records are what the nodes share.
std::vector<std::string> check_flights(const game_dir& dir,
                                       const std::vector<player_expectation>& players);

}  // namespace e2e::multinode
