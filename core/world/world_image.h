#pragma once

#include <vector>

#include "core/records.h"
#include "core/settings.h"
#include "core/world/world_check.h"

// The world files as the check found them: every record that could be read.
struct world_image {
  int slots = 0;  // MAX_PLAYERS
  std::vector<index_entry> index;
  std::vector<roster_record> roster;
  bool stars_read = false;
  stars_header stars;
  std::vector<star_system> systems;
  std::vector<colony_record> colonies;
  std::vector<team_record> teams;
};

// Reads the world files, noting every one that is missing or of the wrong size.
world_image read_world_image(const game_settings& s, world_findings& findings);
// Notes every record that refers to something out of range or to what does not refer back.
void check_world_links(const world_image& world, world_findings& findings);
// Notes every message the index lists whose text is missing, and an index cut short.
void check_message_base(const game_settings& s, world_findings& findings);
