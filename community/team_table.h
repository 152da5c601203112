#pragma once

#include <functional>

#include "community/team_rules.h"

// VLTeams.DAT and the team numbers of VLIndex.DAT change together, in one step that holds the
// writer's lock on the team file from its read to its write, so no other node's team change
// falls in between and is lost.

// The team table and index of game(), for the rules.
team_tables current_team_tables();

// Reads both files afresh into game(), runs change on them and, when it returns true, writes
// the team table and every index entry whose team number it changed. With false both files
// stay as they were. Keep change short and free of prompts: other nodes wait for it.
bool change_teams(const std::function<bool(const team_tables&)>& change);
