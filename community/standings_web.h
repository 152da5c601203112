#pragma once

#include <cstdio>
#include <span>

#include "community/galaxy_map.h"
#include "community/scores.h"

// The ranked standings for a BBS web site: one JSON document and one HTML page with its own
// style sheet and a map of the galaxy, written beside the score files whenever they are.

inline constexpr const char* standings_json_name = "VLStand.json";
inline constexpr const char* standings_html_name = "VLStand.html";

struct standings_tables {
  std::span<const score_entry> captains;
  std::span<const score_entry> teams;
  std::span<const map_colony> colonies;
  const char* date;
};

void write_standings_json(std::FILE* out, const standings_tables& tables);
void write_standings_html(std::FILE* out, const standings_tables& tables);
