#pragma once

#include "drydock/dock_visit.h"

// The Ship Yards screen: the ship's components row by row, bought and sold with the cursor
// until ESC. Each trade is stored as it is made.
void ship_yards(const dock_visit& visit);
