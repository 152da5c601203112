#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"
#include "core/settings.h"

// Everything one node keeps in memory of the shared world: the current records and whole-table
// copies of the small files. One instance per process, reached through game(); tests build
// their own and assign it.
struct game_state {
  // The player slot whose roster record is current, and the current records.
  std::int16_t current_slot = 0;
  roster_record roster;
  // The record of roster_read_slot as this node last read or wrote it: what a store of the
  // current record tells other nodes' changes by.
  roster_record roster_read;
  std::int16_t roster_read_slot = -1;
  colony_record colony;
  star_system system;

  // VLIndex.DAT: the header value and max_players entries.
  std::int32_t roster_created_time = 0;
  std::array<index_entry, max_players_limit> index;

  // VLStars.DAT.
  std::int16_t galaxy_year = 0;
  std::int32_t last_maintenance_time = 0;
  std::int16_t colony_count = 0;
  std::array<star_position, star_count> stars;

  std::array<team_record, team_count> teams;
  angle_tables angles;

  // The session: set by login once the player is marked in use; the caller is one of the
  // configured sysops; the ship is flying away from a planet (flight mode keeps it, the
  // shutdown destroys the ship when the door ends meanwhile); who destroyed the ship in flight.
  bool logged_in = false;
  bool is_sysop = false;
  bool unauthorized_exit = false;
  char killer_name[32] = {};

  // Build VLAngles.DAT and the galaxy files when they are missing; set by the start-up
  // code, which owns the generators.
  void (*build_angles)() = nullptr;
  void (*build_galaxy)() = nullptr;
};

game_state& game();
