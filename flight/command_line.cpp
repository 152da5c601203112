#include "flight/command_line.h"

#include <cstring>

#include "door/door.h"
#include "flight/display.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/listing_page.h"

namespace {

// A sysop chat held the caller away from the flight: nothing may have moved meanwhile.
int read_flight_key() {
  const int key = get_key();
  flight().command.last_key_time = seconds_since_midnight();
  if (chat_happened()) {
    set_chat_happened(false);
    stop_world_clock();
  }
  return key;
}

// While a listing is up the line stays empty and only Enter (or Ctrl-L) counts.
bool poll_listing(command_line_state& c) {
  c.line[0] = '\0';
  c.line_length = 0;
  if (poll_key() == 0) return false;
  const int key = read_flight_key();
  if (key == key_ctrl('L')) {
    full_redraw();
    return true;
  }
  return is_enter(key);
}

void take_pending(command_line_state& c) {
  // The flag is cleared first because split_commands sets it again when more remains: from "b;c"
  // it leaves "b" as the line and "c" pending.
  c.pending = false;
  std::memcpy(c.line, c.pending_commands, sizeof c.line);
  c.line[command_line_size - 1] = '\0';
  split_commands(c.line);
}

void put_cursor_at_line_end(const command_line_state& c) {
  int column = 0;
  int row = 0;
  get_cursor_pos(&column, &row);
  if (column == command_column + c.line_length && row == command_row) return;
  move_cursor(command_column + c.line_length, command_row);
  door_printf("%s", colour_code(12));
}

void finish_line(command_line_state& c) {
  c.line[c.line_length] = '\0';
  c.line_length = 0;
  clear_command_row();
  expand_line(c.line);
  split_commands(c.line);
}

void type_character(command_line_state& c, int key) {
  if (key < ' ' || key > '~' || c.line_length >= typed_line_limit) return;
  if (key == ' ' && c.line_length == 0) return;
  put_cursor_at_line_end(c);
  c.row_clear = false;
  c.line[c.line_length++] = static_cast<char>(key);
  c.line[c.line_length] = '\0';
  door_putc(key);
}

}  // namespace

void reset_command_line() {
  flight().command = {};
  flight().command.last_key_time = seconds_since_midnight();
}

bool poll_command_line() {
  flight_state& f = flight();
  command_line_state& c = f.command;
  if (f.popups.page_kind >= 2) return poll_listing(c);
  if (c.pending) {
    take_pending(c);
    return true;
  }
  if (poll_key() == 0) return false;
  // The cursor goes to the line only for a key that is echoed there: another key would leave
  // the placement unused.
  const int key = read_flight_key();
  if (is_enter(key)) {
    finish_line(c);
    return true;
  }
  if (key == key_backspace) {
    if (c.line_length > 0) {
      put_cursor_at_line_end(c);
      c.line[--c.line_length] = '\0';
      erase_chars(1);
    }
  } else if (key == key_ctrl('L')) {
    full_redraw();
    c.line[c.line_length] = '\0';
    print_field(command_column, command_row, c.line, 12);
    c.row_clear = false;
  } else {
    type_character(c, key);
  }
  return false;
}
