#pragma once

#include "drydock/dock_visit.h"

// The Assault Barge: its hookups bought at the dock, and the screen where its quarters,
// bays, mercenaries and fighters are bought and sold.
void install_barge(const dock_visit& visit);
void barge_items(const dock_visit& visit);
