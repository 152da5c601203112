/*
 * Draws single fields, the message window and the paged listing window, keeping their state in
 * flight().popups. Messages are collected with set_message and appear only at show_messages. A
 * listing runs from page_begin through page_line and page_fill, then ends in finish_listing or
 * page_end.
 */
#include <cstdarg>
#include <cstdio>

#include "door/door.h"
#include "flight/display.h"
#include "flight/flight_state.h"

namespace {

constexpr int message_column = 45;
constexpr int message_top = 15;
constexpr int window_column = 7;

}  // namespace

void print_field(int column, int row, const char* text, int colour) {
  placed_text().at(column, row).add(colour_code(colour)).add(text).print();
}

void print_blinking(int column, int row, const char* text, int colour) {
  placed_text().at(column, row).add(blink_code(colour)).add(text).add(colour_code(colour)).print();
}

void clear_messages() {
  for (char* line : flight().popups.message_lines) line[0] = '\0';
}

void set_message(int line, const char* format, ...) {
  if (line < 0 || line >= message_line_count) return;
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(flight().popups.message_lines[line], message_line_size, format, arguments);
  va_end(arguments);
}

void show_messages(int colour) {
  const popup_state& p = flight().popups;
  placed_text window;
  // Every row is sent, empty ones too, so that text from an earlier message is erased.
  for (int line = 0; line < message_line_count; ++line) {
    window.at(message_column, message_top + line)
        .add(colour_code(colour))
        .add(p.message_lines[line])
        .clear_rest();
  }
  window.print();
}

void page_begin(int kind) {
  popup_state& p = flight().popups;
  p.page_row = 1;
  // Kind 1 marks a page that page_end left standing, whose row_used flags still match the screen.
  // Otherwise the rows are taken as occupied, so blank lines get painted too.
  if (p.page_kind != 1) p.row_used.fill(true);
  p.page_kind = static_cast<std::int16_t>(kind);
  p.listing_done = false;
}

void page_line(const char* text) {
  popup_state& p = flight().popups;
  const bool has_text = text[0] != '\0';
  bool& used = p.row_used[static_cast<std::size_t>(p.page_row)];
  // A blank line over a blank row sends nothing. Otherwise the text is padded or cut to exactly 37
  // characters, which covers whatever stood there.
  if (used || has_text) {
    used = has_text;
    move_cursor(window_column, p.page_row);
    door_printf("%s%-37.37s", colour_code(7), text);
  }
  p.page_row = static_cast<std::int16_t>(p.page_row == window_rows ? 1 : p.page_row + 1);
}

// page_line wraps the row back to 1 after the last one, so row 1 means a full page or an unstarted
// one, and nothing is added in either case.
void page_fill() {
  while (flight().popups.page_row != 1) page_line("");
}

void page_end() {
  popup_state& p = flight().popups;
  p.listing_done = false;
  if (p.sticky_popups) {
    p.page_kind = 1;
    return;
  }
  restore_map();
}

void finish_listing() {
  // Sticky pages stay up without a prompt; otherwise listing_done records that the listing now
  // waits for Enter.
  if (flight().popups.sticky_popups) {
    page_end();
    return;
  }
  prompt_for_enter();
  flight().popups.listing_done = true;
}

void prompt_for_enter() {
  print_field(command_column, command_row, "Press [RETURN] to continue...", 12);
  flight().command.row_clear = false;
}
