#pragma once

#include "drydock/dock_visit.h"

// The repair facilities: hull damage, damaged torpedo tubes and damaged missile launchers,
// each paid from the ship's credits at the dock's price.
void repair_hull(const dock_visit& visit);
void repair_tubes(const dock_visit& visit);
void repair_launchers(const dock_visit& visit);
