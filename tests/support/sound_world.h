/*
 * Builds a set of game records in memory whose cross-references agree, then encodes them into the
 * data files the game reads. The constructor fills the public fields, a test may change them to
 * make a particular fault, and write() stores what they hold at that moment. File names are
 * relative, so the working directory must already be a scratch one. The settings are not written
 * out; they stay in the fixture, and their limits have to match the record counts.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/records_codec.h"
#include "core/settings.h"
#include "core/vocabulary.h"
#include "door/door.h"
#include "tests/support/scratch_dir.h"

// A small played world that passes the world check, written into the working directory by
// write(): Alice (slot 0) leads team 0 and owns colony 0 at star 3 planet 1, Bob
// (slot 1) is on no team, one message waits in the base.
struct world_fixture {
  game_settings config;
  // Five entries here and in the roster, one for each of config.max_players.
  std::vector<index_entry> index = std::vector<index_entry>(5);
  std::vector<roster_record> roster = std::vector<roster_record>(5);
  stars_header stars{90, 0, 1};
  std::vector<star_system> systems = std::vector<star_system>(star_count);
  std::vector<colony_record> colonies = std::vector<colony_record>(1);
  std::vector<team_record> teams = std::vector<team_record>(team_count);
  message_header message{1, 1, 0, 100, 0, kind_captain, kind_captain, message_plain, 1};

  // Order matters: add_pilot() and name_system() clear the colony links, so the links are set
  // after them. Colony 0 is then tied together from three sides: Alice's first colony entry,
  // planet 1 of system 3, and the colony's own owner, system and planet.
  world_fixture() {
    config.max_players = 5;
    config.max_messages = 25;
    add_pilot(0, "ALICE", 0);
    add_pilot(1, "BOB", no_team);
    roster[0].colonies[0] = 0;
    for (int i = 0; i < star_count; ++i) name_system(i);
    systems[3].planets[1].exists = 1;
    systems[3].planets[1].colony = 0;
    colonies[0].owner = 0;
    colonies[0].system = 3;
    colonies[0].planet = 1;
    // Empty places need the marker because 0 is a real slot, Alice's.
    for (team_record& team : teams) team.members.fill(empty_member);
    std::strcpy(teams[0].name, "Red");
    teams[0].members[0] = 0;
  }

  // The name goes into both the index and the roster, which must agree; the team is set in the
  // index alone. The slot must be below 5 and the name must fit its field, as strcpy checks no
  // length.
  void add_pilot(int slot, const char* user, std::int16_t team) {
    std::strcpy(index[static_cast<std::size_t>(slot)].user_name, user);
    index[static_cast<std::size_t>(slot)].team = team;
    roster_record& r = roster[static_cast<std::size_t>(slot)];
    std::strcpy(r.user_name, user);
    r.colonies.fill(no_colony);
    r.ship.system = 3;
    r.ship.planet = 1;
  }

  void name_system(int number) {
    star_system& system = systems[static_cast<std::size_t>(number)];
    system.number = static_cast<std::int16_t>(number);
    for (planet_entry& planet : system.planets) planet.colony = no_colony;
  }

  // Records are joined without separators, so record i starts at i times the encoded size.
  template <game_record R>
  static std::string bytes_of(const std::vector<R>& records) {
    std::string out;
    for (const R& record : records) {
      const record_bytes<R> bytes = encode(record);
      out.append(bytes.begin(), bytes.end());
    }
    return out;
  }

  void write() const {
    const record_bytes<index_header> header = encode(index_header{});
    write_file("VLIndex.DAT", std::string(header.begin(), header.end()) + bytes_of(index));
    write_file("VLRoster.DAT", bytes_of(roster));
    const record_bytes<stars_header> top = encode(stars);
    write_file("VLStars.DAT", std::string(top.begin(), top.end()) +
                                  std::string(star_position::size * star_count, '\0'));
    write_file("VLPlanet.DAT", bytes_of(systems));
    write_file("VLColony.DAT", bytes_of(colonies));
    write_file("VLTeams.DAT", bytes_of(teams));
    angle_tables angles;
    compute_angle_tables(angles);
    const record_bytes<angle_tables> angle_bytes = encode(angles);
    write_file("VLAngles.DAT", std::string(angle_bytes.begin(), angle_bytes.end()));
    // The directory comes first, since opening a file for writing does not create its parent.
    std::filesystem::create_directory("MESSAGES");
    // The 25 repeats config.max_messages; a test that changes the setting does not change this
    // size. The one header is encoded in place from byte 4, and the rest stays zero.
    std::string base(message_index_size(25), '\0');
    encode_message_header(message, reinterpret_cast<std::uint8_t*>(base.data()) + 4);
    write_file("MESSAGES/VLMsgs.idx", base);
    write_file("MESSAGES/VLMsgs.0", "Hello, Bob.");
  }
};
