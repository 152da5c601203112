#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/records.h"

// The galaxy as the web standings draw it: every star system at its place, the Imperial home
// systems ringed, and every held colony in the colour of its owner's team.

// What a colony on the map belongs to.
enum class colony_holder { captain, captain_without_team, independent, imperial };

struct map_colony {
  const colony_record* colony;
  colony_holder holder;
  std::int16_t team;  // the owner's team, when the holder is a captain
  std::string owner;  // the Captain's name, or how the colony is held
};

// The colonies the map draws: every held one; free colonies (never held) are left out.
std::vector<map_colony> map_colonies(std::span<const colony_record> colonies);

// The colour a team's colonies and flag are drawn in: distinct for each of the teams.
std::string team_colour(std::int16_t team);

// The inline SVG of the galaxy and its legend, from the loaded star positions.
void write_galaxy_map(std::FILE* out, std::span<const map_colony> colonies);
