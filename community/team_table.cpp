/*
 * Reads, changes and writes the team table together with the team numbers in the index.
 * change_teams opens the team file for update, reads both tables into game(), hands them to the
 * caller's rule as spans, and stores the result before it closes the file. Any read, open or write
 * that fails on the team file ends in fatal_error.
 */
#include "community/team_table.h"

#include <cstdio>
#include <span>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr const char* teams_file = "VLTeams.DAT";

// Both texts are passed whatever the format; one with a single %s uses the file name and ignores
// the rest.
[[noreturn]] void fail(const char* format, int status = file_ok) {
  char message[192];
  std::snprintf(message, sizeof message, format, teams_file, file_error_text(status));
  fatal_error(message);
}

void read_teams_from(SharedFile& file) {
  for (std::size_t team = 0; team < team_count; ++team) {
    record_bytes<team_record> bytes{};
    if (read_shared_block(file, static_cast<std::int64_t>(team * team_record::size), bytes.data(),
                          bytes.size()) != transfer_ok) {
      fail("Could not read '%s'.");
    }
    game().teams[team] = decode<team_record>(bytes);
  }
}

void write_teams_to(SharedFile& file) {
  for (std::size_t team = 0; team < team_count; ++team) {
    if (write_record_at(file, static_cast<std::int64_t>(team), game().teams[team]) != transfer_ok) {
      fail("Could not write '%s'.");
    }
  }
}

struct team_number_change {
  std::int16_t slot;
  std::int16_t team;
};

// Each entry is written by its own locked step of the index, so a registration on another node
// at the same moment keeps its entry.
void store_team_numbers(const std::vector<team_number_change>& changes) {
  for (const team_number_change& c : changes) {
    update_index([c] {
      game().index[static_cast<std::size_t>(c.slot)].team = c.team;
      return static_cast<int>(c.slot);
    });
  }
}

}  // namespace

// The spans look into game() itself, so a rule edits the tables in place; index entries past
// player_slots() are out of its reach.
team_tables current_team_tables() {
  game_state& g = game();
  return {std::span<team_record>(g.teams),
          std::span<index_entry>(g.index).first(static_cast<std::size_t>(player_slots()))};
}

bool change_teams(const std::function<bool(const team_tables&)>& change) {
  load_teams();  // a missing file is built first
  SharedFile file;
  set_shared_file_path(file, teams_file);
  const int status = open_shared_file(file, open_mode::update, true, false);
  if (status != file_ok) fail("Could not open '%s': %s", status);
  // Read again now that the file is held, since another node may have written after load_teams.
  read_teams_from(file);
  load_index();
  const team_tables tables = current_team_tables();
  std::vector<std::int16_t> before(tables.index.size());
  // The team numbers as read, kept to find out which entries the rule touched.
  for (std::size_t slot = 0; slot < before.size(); ++slot) before[slot] = tables.index[slot].team;
  const bool changed = change(tables);
  if (changed) {
    std::vector<team_number_change> changes;
    for (std::size_t slot = 0; slot < before.size(); ++slot) {
      if (tables.index[slot].team != before[slot]) {
        changes.push_back({static_cast<std::int16_t>(slot), tables.index[slot].team});
      }
    }
    store_team_numbers(changes);
    write_teams_to(file);
  }
  // A failing close matters only after a write, when data may not have reached the file.
  if (close_shared_file(file) != file_ok && changed) fail("Could not write '%s'.");
  return changed;
}
