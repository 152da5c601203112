/*
 * Writes finished lines into the page window, clearing the command row first because the prompt
 * goes there.
 */
#include "flight/listing_page.h"

#include "door/door.h"
#include "flight/display.h"

void clear_command_row() {
  move_cursor(command_column, command_row);
  clear_to_eol();
}

void show_listing(int kind, const std::vector<std::string>& lines) {
  clear_command_row();
  page_begin(kind);
  for (const std::string& line : lines) page_line(line.c_str());
  page_fill();
  finish_listing();
}
