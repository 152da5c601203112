#pragma once

#include "door/dropfile/drop_files.h"

struct door_state;

// The door's own state as a starting point for reading, and the facts read put back into it
// (everything but the line itself).
bbs_info bbs_info_from_state(const door_state& state);
void apply_bbs_info(const bbs_info& info, door_state& state);
