#pragma once

#include <cstdint>

#include "core/records.h"

// The vote standings: every Captain's and every team's votes in the Imperial Senate, ranked
// and written to the four score files (individual and team standings, plain and coloured).

struct score_entry {
  std::int16_t slot = 0;  // roster slot or team number; -1 = free slot or team not in use
  double votes = 0.0;
  std::int16_t kills = 0;  // a team's: its members' together
  std::int16_t deaths = 0;
  std::int16_t colonies = 0;  // colonies held (a team's: its members' together)
};

// The votes of the Captain in slot with record r; brings the Captain's colonies up to date on
// the way.
double captain_votes(const roster_record& r, int slot);

// How the scoring brings the colonies up to date, in record order through one open of the
// colony file: holding a few records at a time, so other nodes' colony steps wait at most for
// those, or holding the whole file for the pass (the daily maintenance, which holds it anyway).
enum class colony_scoring { in_record_ranges, one_pass };

// Computes, ranks and writes the score files, reading every record into a scratch copy: the
// current slot and its roster record stay as they are.
void compute_scores(colony_scoring colonies = colony_scoring::in_record_ranges);
