#pragma once

#include "core/records.h"

// The colonists no industry employs (nor the bureaucracy), and their share of all colonists;
// both 0 with fewer than one colonist, never negative.
void compute_unemployment(const colony_record& colony, double& unemployed, double& rate);
