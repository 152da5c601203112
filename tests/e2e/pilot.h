#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"

// What the player-session tests share: a small world to play in, the steps a caller types
// through login and registration, and a look into the roster files the game wrote.
namespace e2e {

// Planet 0 of systems 0-3 (the Imperial worlds) at known coordinates; every other system
// empty. Enough for login and building a ship without generating a galaxy.
inline constexpr std::int32_t home_world_x = 51000;
inline constexpr std::int32_t home_world_y = 49000;
void write_small_world(const game_dir& dir);

// Types the login name once the local login prompt shows; false when it did not come.
bool type_login(door_session& s, const std::string& name);
// Starts a local game in dir and logs in; with driven_clock on a clock the test moves
// (door_session::advance_clock).
std::unique_ptr<door_session> start_login(const game_dir& dir, const std::string& name,
                                          bool driven_clock = false);

// The steps below type and watch on one end of a session: the console of a local game, the
// caller's line of a game run for a BBS.

// Types a new pilot's captain and ship names and the graphics choice ('1' to '3') and waits
// for the intro; true when every screen came.
bool register_pilot(terminal& t, const std::string& captain, const std::string& ship,
                    char graphics = '1');
// From the intro (or, with skip_intro false, the title screen) to Central Command.
bool reach_central_command(terminal& t, bool skip_intro = true);
// Leaves through "Exit Void Lancer" and waits for the end; true for exit code 0.
bool exit_game(door_session& s, terminal& t);

inline bool register_pilot(door_session& s, const std::string& captain, const std::string& ship,
                           char graphics = '1') {
  return register_pilot(s.console(), captain, ship, graphics);
}
inline bool reach_central_command(door_session& s, bool skip_intro = true) {
  return reach_central_command(s.console(), skip_intro);
}
inline bool exit_game(door_session& s) { return exit_game(s, s.console()); }

// A whole first call: login, registration, Central Command, exit.
bool register_and_leave(const game_dir& dir, const std::string& name, const std::string& captain,
                        const std::string& ship);

std::string read_bytes(const game_dir& dir, const std::string& name);

// Fields of one slot's records as the game stored them.
struct index_view {
  std::string user_name;
  std::string captain_name;
  std::string ship_name;
  int team = 0;
};
struct roster_view {
  std::string user_name;
  int in_use = 0;
  int graphics_mode = 0;
  int total_calls = 0;
  int menu_style = 0;
  double bank_credits = 0;
  int explored_system_0 = 0;
  std::int32_t ship_x = 0;
  std::int32_t ship_y = 0;
  int ship_system = 0;
  int ship_planet = 0;
  std::int32_t hull_points = 0;
  int hulls = 0;
  int deaths = 0;
};
index_view index_slot(const game_dir& dir, int slot);
roster_view roster_slot(const game_dir& dir, int slot);
// Sets one byte of VLRoster.DAT (a node that vanished leaves in_use behind).
void poke_roster_byte(const game_dir& dir, int slot, int offset, std::uint8_t value);
inline constexpr int roster_in_use_offset = 32;
inline constexpr int roster_ship_planet_offset = 3667 + 10;

}  // namespace e2e
