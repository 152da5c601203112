/*
 * Writes patched data files into a game directory, then types a new pilot's way through the menus
 * into orbit. pilot_in_orbit writes the world, frames and configuration before new_pilot_in_orbit
 * starts the program there; a further pilot needs the latter alone and shares those files.
 */
#include "tests/e2e/flight_pilot.h"

#include "tests/e2e/file_bytes.h"

namespace e2e {
namespace {

constexpr std::size_t planet_size = 47;

}  // namespace

void use_short_update_period(const game_dir& dir) {
  std::string config = read_bytes(dir, "VOIDLNCR.CFG");
  const std::string key = "UPDATE_THRESHOLD = 10";
  // A configuration without this exact text makes replace throw std::out_of_range, so a test
  // cannot run on unnoticed with the old period.
  config.replace(config.find(key), key.size(), "UPDATE_THRESHOLD = 5");
  dir.write_file("VOIDLNCR.CFG", config);
}

void write_world_with_neighbour(const game_dir& dir) {
  write_small_world(dir);
  std::string systems = read_bytes(dir, "VLPlanet.DAT");
  // 2 + 47 = 49 passes two leading bytes and one whole record; the three numbers below then land
  // at offsets 50, 54 and 58.
  const std::size_t planet = 2 + planet_size;
  systems[planet] = 1;
  put_s32(systems, planet + 1, 400);
  put_s32(systems, planet + 5, neighbour_x);
  put_s32(systems, planet + 9, home_world_y);
  dir.write_file("VLPlanet.DAT", systems);
}

void write_plain_frames(const game_dir& dir) {
  std::string frame;
  for (int row = 0; row < 21; ++row) frame += "\r\n";
  frame += "                                       Command:";
  for (const char* name : {"flight-r.asc", "flight-s.asc"}) dir.write_file(name, frame);
}

void fly_from_central_command(terminal& t) {
  t.type("B");
  if (!t.wait_for_text("Pick a planet to build your ship at:")) return;
  t.type("A");
  if (!t.wait_for_text("[F] Flight Line")) return;
  t.type("F");
  t.wait_for_text("In orbit above Planet 0.");
}

std::unique_ptr<door_session> pilot_in_orbit(const game_dir& dir, bool driven_clock) {
  write_world_with_neighbour(dir);
  write_plain_frames(dir);
  use_short_update_period(dir);
  return new_pilot_in_orbit(dir, "Nav Tester", "Ann Helm", "Wayfarer", driven_clock);
}

std::unique_ptr<door_session> new_pilot_in_orbit(const game_dir& dir, const std::string& user,
                                                 const std::string& captain,
                                                 const std::string& ship, bool driven_clock) {
  auto s = start_login(dir, user, driven_clock);
  // The session is returned even when a step fails, so the caller has to check its screen.
  if (register_pilot(*s, captain, ship) && reach_central_command(*s)) {
    fly_from_central_command(s->console());
  }
  return s;
}

void command(door_session& s, const std::string& line) {
  s.type(line);
  s.key(key_code::enter);
}

}  // namespace e2e
