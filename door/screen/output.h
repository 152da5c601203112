#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Everything the door shows goes through here: the local screen and, while a caller is
// online, the caller's line. Colours are PC text colour numbers 0-15.

int door_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int door_putc(int c);
int erase_chars(int count);
int clear_screen();
int clear_to_eol();
void move_cursor(int column, int row);
// Text placed on the screen, gathered and then sent in one output call: the same bytes as
// move_cursor, door_printf and clear_to_eol one by one.
class placed_text {
 public:
  placed_text& at(int column, int row);
  placed_text& add(std::string_view piece);
  placed_text& clear_rest();
  void print() const;

 private:
  std::string bytes_;
};
int print_centered(const char* text, int row);
// lines ends with an empty string.
void print_lines(bool clear_first, bool centred, const char* const* lines, int start_row);
int draw_rule(bool double_line);
int visible_length(const char* text);
void set_graphics_mode(int mode);
int get_cursor_pos(int* column, int* row);
int local_print(const char* text);
// Sends what has gathered for the caller's line and the console without waiting; every wait
// for a key or for time calls it first.
void send_pending_output();
// The caller's stream starts afresh on a newly opened line: nothing held back, nothing known
// of the caller's terminal.
void reset_caller_stream();

// The colour tables for the current graphics mode; empty strings without graphics.
const char* colour_code(int colour);
const char* background_code(int colour);
const char* blink_code(int colour);
int graphics_mode();

// The local status line on the console's bottom row.
void build_status_line(const char* user_name, const char* title, const char* version);
void draw_status_line();
