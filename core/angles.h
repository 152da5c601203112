#pragma once

#include "core/records.h"

// Fills the integer sine, cosine and arcsine tables flight mode uses instead of floating point.
void compute_angle_tables(angle_tables& tables);

// Builds the tables into the game state and writes VLAngles.DAT; a failed write ends the door.
void precompute_angles();
