#pragma once

#include <span>

#include "community/scores.h"

// Writes the individual and team standings, both ranked already: the two plain files without
// any colour, then the two colour files with ANSI colours whatever the caller's display. A
// file that cannot be opened is logged and skipped.
void write_score_files(std::span<const score_entry> captains, std::span<const score_entry> teams);
