#pragma once

#include "flight/movement_events.h"

// One movement step for every used entry of the table, in table order: each covers the wall
// time since the object's own stamp, so the number of steps does not change how far it goes.
void move_all(const movement_context& context);
