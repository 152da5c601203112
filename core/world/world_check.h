#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/settings.h"

// The sysop's world check: reads every game file in the working directory (a game directory
// or a backup of one) without changing anything, and lists what is wrong with each.

struct world_problem {
  std::string file;
  std::string text;
};

class world_findings {
 public:
  // A problem with file, worded by a printf format.
  [[gnu::format(printf, 3, 4)]] void add(const char* file, const char* format, ...);
  const std::vector<world_problem>& problems() const { return found; }

 private:
  std::vector<world_problem> found;
};

// Every problem of the world whose MAX_PLAYERS and MAX_MESSAGES are those of s.
std::vector<world_problem> check_world(const game_settings& s);

// Prints the problems grouped by file, or that the world is sound; true when it is.
bool print_world_report(std::FILE* out, const std::vector<world_problem>& problems);
