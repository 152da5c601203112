/*
 * Draws one-page listings and tracks through the shared row_clear flag whether the command row is
 * already blank, so that it is not cleared twice.
 */
#include "flight/listing_page.h"

#include "door/door.h"
#include "flight/display.h"
#include "flight/flight_state.h"

void clear_command_row() {
  bool& clear = flight().command.row_clear;
  if (clear) return;
  move_cursor(command_column, command_row);
  clear_to_eol();
  clear = true;
}

void begin_on_command_row() {
  if (flight().command.row_clear) {
    move_cursor(command_column, command_row);
  } else {
    clear_command_row();
  }
  // Text follows at once, so the row counts as used and the next clear_command_row really clears
  // it.
  flight().command.row_clear = false;
}

void show_listing(int kind, const std::vector<std::string>& lines) {
  clear_command_row();
  page_begin(kind);
  for (const std::string& line : lines) page_line(line.c_str());
  page_fill();
  finish_listing();
}
