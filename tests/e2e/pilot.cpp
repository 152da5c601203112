/*
 * Builds a galaxy small enough for tests, drives a session through login, registration and exit,
 * and reads or patches the game's files at fixed byte offsets. The session steps alternate waits
 * for a screen with typed answers and give false at the first wait that fails, so they have to run
 * in the order in which the game shows its screens. The views decode raw bytes without the game's
 * codec, so the sizes and offsets here must change together with the record layout.
 */
#include "tests/e2e/pilot.h"

#include <fstream>
#include <stdexcept>

#include "tests/e2e/file_bytes.h"

namespace e2e {
namespace {

// A system is a 2-byte number and eight planets of 47 bytes: 2 + 8 * 47 = 378.
constexpr std::size_t system_size = 378;
constexpr std::size_t planet_size = 47;
constexpr std::size_t index_header_size = 4;
constexpr std::size_t index_entry_size = 74;
constexpr std::size_t roster_size = 3833;
// Counted from the start of a roster record; roster_ship_planet_offset in pilot.h repeats the
// number and has to follow it.
constexpr std::size_t ship_offset = 3667;

}  // namespace

void write_small_world(const game_dir& dir) {
  // The zero fill puts every star at 0,0, which the navigation test relies on for its distance of
  // 0.00 ly.
  dir.write_file("VLStars.DAT", std::string(8 + 1000 * 8, '\0'));
  std::string systems(1000 * system_size, '\0');
  for (int number = 0; number < 1000; ++number) {
    const std::size_t at = static_cast<std::size_t>(number) * system_size;
    put_s16(systems, at, number);
    // No planet has a colony.
    for (std::size_t planet = 0; planet < 8; ++planet) {
      // The colony number is the last two bytes of the 47. Zero is a valid colony number, so the
      // zero fill alone would make every planet name colony 0.
      put_s16(systems, at + 2 + planet * planet_size + 45, -1);
    }
    if (number < 4) {
      const std::size_t planet = at + 2;
      systems[planet] = 1;
      put_s32(systems, planet + 1, 200);
      // The flight screen shows coordinates divided by 100: 51000 appears as 510.
      put_s32(systems, planet + 5, home_world_x);
      put_s32(systems, planet + 9, home_world_y);
    }
  }
  dir.write_file("VLPlanet.DAT", systems);
}

bool type_login(door_session& s, const std::string& name) {
  if (!s.wait_for_text("Please enter login: ")) return false;
  s.type(name);
  s.key(key_code::enter);
  return true;
}

std::unique_ptr<door_session> start_login(const game_dir& dir, const std::string& name,
                                          bool driven_clock) {
  spawn_options options = game_options(dir);
  options.driven_clock = driven_clock;
  auto s = std::make_unique<door_session>(options);
  // The result is not passed on; a caller notices a missing login prompt when its own next wait
  // fails.
  type_login(*s, name);
  return s;
}

bool register_pilot(terminal& s, const std::string& captain, const std::string& ship,
                    char graphics) {
  if (!s.wait_for_text("You print: Captain ")) return false;
  s.type(captain);
  s.key(key_code::enter);
  if (!s.wait_for_text("You print: USS ")) return false;
  s.type(ship);
  s.key(key_code::enter);
  if (!s.wait_for_text("Desired graphics: ")) return false;
  s.type(std::string(1, graphics));
  return s.wait_for_text("Welcome to the Imperial Flight Academy");
}

bool reach_central_command(terminal& s, bool skip_intro) {
  if (skip_intro) {
    s.type(" ");
    // Waits for the intro to leave the screen, so the prompt below is looked for only on what
    // follows it.
    if (!s.wait_until([&] { return !s.contains("Welcome to the Imperial"); })) {
      return false;
    }
  }
  if (!s.wait_for_text("Press any key to continue...")) return false;
  s.type(" ");
  return s.wait_for_text("[E] Exit Void Lancer");
}

bool exit_game(door_session& s, terminal& t) {
  t.type("E");
  if (!t.wait_for_text("Do you wish to exit now (Y/N)? ")) return false;
  t.type("Y");
  return s.wait_exit() == 0;
}

bool register_and_leave(const game_dir& dir, const std::string& name, const std::string& captain,
                        const std::string& ship) {
  const auto s = start_login(dir, name);
  return register_pilot(*s, captain, ship) && reach_central_command(*s) && exit_game(*s);
}

std::string read_bytes(const game_dir& dir, const std::string& name) {
  return read_all(dir / name);
}

index_view index_slot(const game_dir& dir, int slot) {
  const std::string bytes = read_bytes(dir, "VLIndex.DAT");
  // Entries follow the 4-byte header, so slot 1 starts at 4 + 74 = 78.
  const std::size_t at = index_header_size + static_cast<std::size_t>(slot) * index_entry_size;
  return {get_text(bytes, at, 32), get_text(bytes, at + 32, 26), get_text(bytes, at + 58, 14),
          get_s16(bytes, at + 72)};
}

roster_view roster_slot(const game_dir& dir, int slot) {
  const std::string bytes = read_bytes(dir, "VLRoster.DAT");
  const std::size_t at = static_cast<std::size_t>(slot) * roster_size;
  // The ship is stored inside its captain's roster record: for slot 1 the record starts at 3833
  // and the ship at 7500.
  const std::size_t ship = at + ship_offset;
  roster_view r;
  r.user_name = get_text(bytes, at, 32);
  r.in_use = static_cast<unsigned char>(bytes.at(at + 32));
  r.graphics_mode = get_s16(bytes, at + 39);
  r.total_calls = get_s32(bytes, at + 41);
  r.menu_style = static_cast<unsigned char>(bytes.at(at + 45));
  r.bank_credits = get_f64(bytes, at + 1097);
  r.explored_system_0 = static_cast<unsigned char>(bytes.at(at + 97));
  r.ship_x = get_s32(bytes, ship);
  r.ship_y = get_s32(bytes, ship + 4);
  r.ship_system = get_s16(bytes, ship + 8);
  r.ship_planet = get_s16(bytes, ship + 10);
  r.hull_points = get_s32(bytes, ship + 113);
  r.hulls = get_s16(bytes, ship + 117);
  r.deaths = get_s16(bytes, at + 67);
  return r;
}

void poke_roster_byte(const game_dir& dir, int slot, int offset, std::uint8_t value) {
  // Opening for both reading and writing keeps the rest of the file; writing alone would truncate
  // it. A failed open, seek or put leaves the stream in a failed state, so the one check at the
  // end covers them all.
  std::fstream file(dir / "VLRoster.DAT", std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(static_cast<std::size_t>(slot) * roster_size) + offset);
  file.put(static_cast<char>(value));
  if (!file) throw std::runtime_error("cannot change VLRoster.DAT");
}

}  // namespace e2e
