#include "core/world/world_start_check.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/game_state.h"
#include "core/records.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

constexpr std::uintmax_t no_file = static_cast<std::uintmax_t>(-1);

std::uintmax_t size_of(const char* name) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(name, error);
  return error ? no_file : size;
}

[[noreturn]] void refuse(const char* format, const char* name, std::uintmax_t a = 0,
                         std::uintmax_t b = 0, std::uintmax_t c = 0) {
  char message[300];
  std::snprintf(message, sizeof message, format, name, a, b, c);
  fatal_error(message);
}

void refuse_missing(const char* name) {
  refuse(
      "'%s' is missing while the rest of the world is there: restore it, or start a new game "
      "with -I.",
      name);
}

void check_size(const char* name, std::uintmax_t size, std::uintmax_t expected) {
  if (size == expected) return;
  refuse("The file '%s' is damaged: it is %ju bytes long where %ju are expected.", name, size,
         expected);
}

std::uintmax_t player_slots_setting() {
  return static_cast<std::uintmax_t>(settings().max_players);
}

// The index and the roster hold one record per player slot. A file of whole records for
// another number of slots is no damage but a changed setting, which the sysop can put back.
void refuse_other_slot_count(const char* name, std::uintmax_t header, std::uintmax_t record_size) {
  const std::uintmax_t size = size_of(name);
  if (size == no_file || size < header || (size - header) % record_size != 0) return;
  const std::uintmax_t held = (size - header) / record_size;
  // An emptied file is damage, not a setting.
  if (held == 0 || held == player_slots_setting()) return;
  refuse(
      "'%s' holds %ju players where MAX_PLAYERS is %ju: the setting cannot change once the "
      "players' files exist. Set MAX_PLAYERS back to %ju in VOIDLNCR.CFG, or start a new "
      "game with -I.",
      name, held, player_slots_setting(), held);
}

void check_slot_file(const char* name, std::uintmax_t header, std::uintmax_t record_size) {
  refuse_other_slot_count(name, header, record_size);
  const std::uintmax_t size = size_of(name);
  if (size != no_file) check_size(name, size, header + record_size * player_slots_setting());
}

void check_present_file(const char* name, std::uintmax_t expected) {
  const std::uintmax_t size = size_of(name);
  if (size == no_file) refuse_missing(name);
  check_size(name, size, expected);
}

// A colony founded on another node the moment before is written before the star file counts
// it, so the colony file may hold more records than the count, never fewer.
void check_colony_file() {
  const auto count = static_cast<std::uintmax_t>(game().colony_count);
  const std::uintmax_t size = size_of("VLColony.DAT");
  if (size == no_file) {
    if (count > 0) refuse_missing("VLColony.DAT");
    return;
  }
  if (size % colony_record::size != 0 || size < count * colony_record::size) {
    check_size("VLColony.DAT", size, count * colony_record::size);
  }
}

}  // namespace

void refuse_changed_player_count() {
  refuse_other_slot_count("VLIndex.DAT", index_header::size, index_entry::size);
  refuse_other_slot_count("VLRoster.DAT", 0, roster_record::size);
}

void refuse_damaged_world() {
  check_slot_file("VLIndex.DAT", index_header::size, index_entry::size);
  check_slot_file("VLRoster.DAT", 0, roster_record::size);
  check_present_file("VLStars.DAT", stars_header::size + star_position::size * star_count);
  check_present_file("VLPlanet.DAT", star_system::size * star_count);
  check_colony_file();
  check_present_file("VLTeams.DAT", team_record::size * team_count);
  check_present_file("VLAngles.DAT", angle_tables::size);
}
