#pragma once

#include "drydock/dock_visit.h"

// What Enter does on a row of the Ship Yards: asks how many to buy or sell on the message
// line and makes the trade with the colony.
void trade_on_row(const dock_visit& visit, int row, bool selling);
