#pragma once

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/records_codec.h"
#include "core/settings.h"
#include "flight/movement.h"
#include "tests/support/scratch_dir.h"

// The rest of flight mode as a movement test sees it: every report and hand-over is recorded.
class recorded_events : public movement_events {
 public:
  struct shown {
    std::vector<std::string> lines;
    int colour = 0;
  };
  std::vector<shown> reports;
  int upkeeps = 0;
  int hits = 0;
  int shares = 0;
  bool target_found = true;

  void report(const std::vector<std::string>& lines, int colour) override {
    reports.push_back({lines, colour});
  }
  void ship_upkeep(space_object&) override { ++upkeeps; }
  bool track_target(space_object&) override { return target_found; }
  void missile_hit(space_object&) override { ++hits; }
  void share_explored() override { ++shares; }

  std::vector<std::string> last_lines() const {
    return reports.empty() ? std::vector<std::string>{} : reports.back().lines;
  }
};

// A small galaxy in a scratch directory: systems 0-5, each with planets 0-3 in a row east of
// the star at orbits 100-400 (planet 4 is missing), stars spread over the galaxy, the player in
// slot 1 with a ship at entry 0 of an eight-entry table and a fake "now".
class flight_test : public ::testing::Test {
 public:
  static constexpr int system_count = 6;
  static constexpr std::int16_t player_slot = 1;

  flight_test() {
    game() = game_state{};
    settings() = game_settings{};
    settings().max_players = 2;
    compute_angle_tables(game().angles);
    for (int n = 0; n < star_count; ++n) {
      game().stars[static_cast<std::size_t>(n)] = {1000 + 90 * n, 2000 + 60 * n};
    }
    write_systems();
    write_file("VLRoster.DAT", std::string(roster_record::size * 2, '\0'));
    game().current_slot = player_slot;
    load_system(3);
    for (space_object& o : objects) o.free = 1;
    own() = new_ship();
  }
  ~flight_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  static planet_entry planet_of(int index) {
    planet_entry p;
    p.exists = index == 4 ? 0 : 1;
    p.orbit = 100 * (index + 1);
    p.x = star_centre_x + 2 * (p.orbit + 50);
    p.y = star_centre_x;
    return p;
  }

  // A newly built ship's values, in orbit of planet 2 of system 3.
  space_object new_ship() const {
    space_object s;
    s.system = 3;
    s.planet = 2;
    s.x = planet_of(2).x;
    s.y = planet_of(2).y;
    s.max_turn = 60;
    s.nav_target_x = 1000;
    s.nav_target_y = 1000;
    s.nav_target_system = no_system;
    s.fuel = 500000;
    s.engine_power = 800;
    s.max_warp = 800;
    s.acceleration = 200;
    s.object_type = 1;
    s.owner = player_slot;
    s.stamp_time = now;
    return s;
  }

  space_object& own() { return objects[0]; }
  movement_context context() { return {objects, 0, now, &events}; }
  // Lets the seconds pass and runs one movement step of every object.
  void step(int seconds) {
    now += seconds;
    move_all(context());
  }
  // The player's record as VLRoster.DAT holds it.
  static roster_record stored_player() {
    const std::string bytes = read_file("VLRoster.DAT");
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return decode<roster_record>(
        std::span(start + roster_record::size * player_slot, roster_record::size));
  }

  scratch_dir dir;
  recorded_events events;
  std::array<space_object, 8> objects;
  std::int32_t now = 1700000000;

 private:
  static constexpr std::int32_t star_centre_x = 50000;

  static void write_systems() {
    std::string bytes;
    for (int n = 0; n < system_count; ++n) {
      star_system s;
      s.number = static_cast<std::int16_t>(n);
      for (int i = 0; i < planets_per_system; ++i) {
        if (i < 5) s.planets[static_cast<std::size_t>(i)] = planet_of(i);
      }
      const auto record = encode(s);
      bytes.append(record.begin(), record.end());
    }
    write_file("VLPlanet.DAT", bytes);
  }
};
