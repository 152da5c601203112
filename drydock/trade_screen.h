#pragma once

#include <string>

#include "drydock/dock_screen.h"
#include "drydock/dock_visit.h"

// A screen of the Dry Dock where rows are bought and sold with the cursor: the Ship Yards and
// the Assault Barge. Each describes its rows, summary and trades here.
struct trade_screen {
  const char* heads;
  int row_count;
  const char* (*name)(int row);
  std::string (*price)(int row, const dock_terms& terms);
  const char* const* summary;  // lines from the row after the rule under the rows
  int summary_lines;
  void (*show)(const dock_visit& visit, shown_values& shown);
  void (*act)(const dock_visit& visit, int row, bool selling);
};

inline constexpr int first_trade_row = 4;

// Brings the colony up to date, takes the dock's terms from it and runs the screen until ESC;
// the ship is stored on the way out (each trade stored the colony already).
void run_trade_screen(dock_visit visit, const trade_screen& screen);

// The price column: "    N/A" for a yard item without yards, "   0.00" for a stock item at
// the player's own colony, else the price.
std::string price_column(bool yard_item, double price, const dock_terms& terms);
// Shows the refusal and returns true when a yard item is wanted at a dock without yards;
// otherwise clears the message line for the trade.
bool refused_without_yards(const dock_visit& visit, bool yard_item);
