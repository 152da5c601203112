#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/e2e/game_dir.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

// A pilot in flight over the small world, for the tests of flight commands.
namespace e2e {

// Planet 1 of the home system, two AU east of the home world.
inline constexpr std::int32_t neighbour_x = home_world_x + 400;

// The small world plus a second planet in the home world's system.
void write_world_with_neighbour(const game_dir& dir);

// Frames with nothing but the command prompt, so the fields are all the screen shows.
void write_plain_frames(const game_dir& dir);

// The update period of five seconds instead of the shipped configuration's ten.
void use_short_update_period(const game_dir& dir);

// From Central Command: builds a ship at the first home world and takes it into flight, in
// orbit there; stops where a screen did not come.
void fly_from_central_command(terminal& t);

// A new pilot with a ship built at the first home world, in orbit there in flight mode, in that
// world with those frames and an update period of five seconds; with driven_clock on a clock
// the test moves.
std::unique_ptr<door_session> pilot_in_orbit(const game_dir& dir, bool driven_clock = false);
// Another new pilot in that world, once pilot_in_orbit has written it.
std::unique_ptr<door_session> new_pilot_in_orbit(const game_dir& dir, const std::string& user,
                                                 const std::string& captain,
                                                 const std::string& ship,
                                                 bool driven_clock = false);

// Types the line and Enter.
void command(door_session& s, const std::string& line);

}  // namespace e2e
