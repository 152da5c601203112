/*
 * Deletes the game's files for a fresh start and names the files that hold the world.
 * remove_game_files goes through a fixed list, then the message index, then the numbered message
 * texts, so its announcements come in the same order each time. Some names come from the settings,
 * which must therefore be loaded before either function is called.
 */
#include "core/world/world_files.h"

#include <cstdio>

#include "core/settings.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

// The message base's file stem and the most message files it can have.
constexpr int message_file_limit = 500;

void remove_announced(const char* name) { remove_file(name, true); }

}  // namespace

void remove_game_files() {
  const game_settings& s = settings();
  const char* const files[] = {error_log_name(),
                               "VLRoster.DAT",
                               "VLIndex.DAT",
                               "VLStars.DAT",
                               "VLPlanet.DAT",
                               "VLColony.DAT",
                               "VLTeams.DAT",
                               "VLSysop.BUL",
                               s.player_scores_file,
                               s.team_scores_file,
                               s.color_player_scores_file,
                               s.color_team_scores_file,
                               "VLAngles.DAT",
                               s.xy_positions_file};
  for (const char* name : files) remove_announced(name);
  char name[64];
  std::snprintf(name, sizeof name, "%s.idx", message_stem);
  remove_announced(name);
  // Tries each number from 0 to 499 without stopping at a gap, since texts may be missing in
  // between. A file VLMsgs.500 would stay.
  for (int number = 0; number < message_file_limit; ++number) {
    std::snprintf(name, sizeof name, "%s.%d", message_stem, number);
    remove_announced(name);
  }
}

std::vector<const char*> world_data_files() {
  // The name of the star list is taken from the settings at the time of the call; the others are
  // fixed.
  return {"VLIndex.DAT",  "VLRoster.DAT", "VLStars.DAT",
          "VLPlanet.DAT", "VLColony.DAT", "VLTeams.DAT",
          "VLSysop.BUL",  "VLAngles.DAT", settings().xy_positions_file};
}
