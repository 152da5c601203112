#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// The sysop at the local console renames players' ships in the editor while they play.
namespace e2e::multinode {

struct ship_rename {
  std::string captain;
  std::string ship;
  std::optional<duration> killed_after;  // the editor is killed this long after its start
  bool sure = false;                     // the editor showed the new name read back from the files
};

// One run of the editor that renames captain's ship, unless it is killed first; rename.sure
// tells whether the rename went through. False with a reason when the editor misbehaved.
bool rename_ship(const game_dir& dir, ship_rename& rename, std::string& why);

// Each renamed ship carries the last name the sysop gave it for sure, or a later one he may
// have given it.
std::vector<std::string> check_ship_names(const game_dir& dir,
                                          const std::vector<ship_rename>& renames);

}  // namespace e2e::multinode
