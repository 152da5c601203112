#include "door/screen/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "door/door_state.h"
#include "door/input/clock.h"
#include "door/screen/console.h"
#include "door/screen/cursor_tracker.h"
#include "door/screen/output_filter.h"

namespace {

constexpr int screen_width = 80;
constexpr int last_row = 23;
constexpr int status_attribute = 15 + 6 * 16;
// Output that long in the making is shown without waiting for the next key wait, so that a
// progress counter moves while the work goes on.
constexpr std::int64_t progress_interval_ms = 100;

struct output_state {
  int graphics_mode = 0;
  char colour_code[16][12] = {};
  char background_code[16][12] = {};
  char blink_code[16][14] = {};
  int local_line = 0;
  char status_line[screen_width + 1] = {};
  cursor_tracker cursor;
  // The caller's stream, with what the filter knows of the caller's terminal.
  output_filter filter;
  std::string filtered;
  std::uint32_t filtered_lending = 0;
  // Where in the line's queue the filter's drawing began.
  std::uint64_t run_mark = 0;
  std::int64_t unsent_since_ms = -1;
};

output_state& out() {
  static output_state state;
  return state;
}

void note_unsent_output() {
  output_state& o = out();
  const std::int64_t now = door_clock().monotonic_ms();
  if (o.unsent_since_ms < 0) {
    o.unsent_since_ms = now;
  } else if (now - o.unsent_since_ms >= progress_interval_ms) {
    send_pending_output();
  }
}

// Bytes bound for the local screen, handed to the console at the end of each output call.
class local_batch {
 public:
  void add(char c) {
    if (size_ == sizeof bytes_) flush();
    bytes_[size_++] = c;
  }
  void flush() {
    if (size_ > 0) console::write(bytes_, size_);
    size_ = 0;
  }
  ~local_batch() {
    flush();
    note_unsent_output();
  }

 private:
  char bytes_[600];
  std::size_t size_ = 0;
};

bool local_shows_caller_screen() {
  const door_state& door = door_state_of_process();
  return door.online == 0 || door.snoop == '1';
}

void local_half(char c, local_batch& local) {
  if (!local_shows_caller_screen()) return;
  if (c == 7 && caller_online()) return;
  local.add(c);
  if (c == '\n' && ++out().local_line > last_row) out().local_line = last_row;
}

connection* remote_line() {
  door_state& door = door_state_of_process();
  return door.online == 0 ? nullptr : door.line;
}

void send_filtered(connection& line) {
  output_state& o = out();
  const std::size_t run_start = o.filter.run_start();
  for (std::size_t i = 0; i < o.filtered.size(); ++i) {
    if (i == run_start) o.run_mark = line.queue_mark();
    const char c = o.filtered[i];
    if (line.send_byte(static_cast<std::uint8_t>(c)) < 0) break;
    if (c == '\n') {
      for (int k = 0; k < door_state_of_process().line_feed_nulls; ++k) line.send_byte(0);
    }
  }
  if (run_start == o.filtered.size()) o.run_mark = line.queue_mark();
  o.filtered.clear();
}

// The line's queue from where the drawing began, once the filter found it dead.
void drop_dead_drawing(connection& line) {
  if (out().filter.drawing_dead()) line.take_back(out().run_mark);
}

// What is sent now stays: the drawing begins anew after it.
void start_run(const connection* line) {
  output_state& o = out();
  o.filter.restart_run();
  o.run_mark = line == nullptr ? 0 : line->queue_mark();
}

void remote_half(char c) {
  connection* line = remote_line();
  if (line == nullptr) return;
  output_state& o = out();
  if (line->times_lent() != o.filtered_lending) {
    o.filter.forget();
    o.filtered_lending = line->times_lent();
  }
  o.filter.put(static_cast<unsigned char>(c), o.filtered);
  drop_dead_drawing(*line);
  send_filtered(*line);
}

void put_one(char c, local_batch& local) {
  out().cursor.feed(static_cast<unsigned char>(c));
  local_half(c, local);
  remote_half(c);
}

void put_char(char c, local_batch& local) {
  put_one(c, local);
  if (c == 8) {
    put_one(' ', local);
    put_one(8, local);
  }
}

void put_text(const char* text, local_batch& local) {
  for (; *text != '\0'; ++text) put_char(*text, local);
}

}  // namespace

void reset_caller_stream() {
  output_state& o = out();
  o.filter = output_filter{};
  o.filtered.clear();
  o.unsent_since_ms = -1;
  const connection* line = remote_line();
  o.filtered_lending = line == nullptr ? 0 : line->times_lent();
  start_run(line);
}

void send_pending_output() {
  output_state& o = out();
  o.unsent_since_ms = -1;
  if (connection* line = remote_line()) {
    o.filter.finish(o.filtered);
    send_filtered(*line);
    line->flush();
    start_run(line);
  }
  console::flush();
}

int door_putc(int c) {
  local_batch local;
  put_char(static_cast<char>(c), local);
  return 0;
}

int door_printf(const char* format, ...) {
  char buffer[514];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  local_batch local;
  put_text(buffer, local);
  return 0;
}

int local_print(const char* text) {
  local_batch local;
  for (; *text != '\0'; ++text) {
    local.add(*text);
    if (*text == '\n' && ++out().local_line > last_row) out().local_line = last_row;
  }
  return 0;
}

int erase_chars(int count) {
  for (int i = 0; i < count; ++i) door_putc(8);
  return 0;
}

int clear_screen() {
  // An xterm leaves the cursor where it was on ESC[2J; BBS terminals home it.
  door_printf("\x1b[2J\x1b[H");
  out().local_line = 0;
  draw_status_line();
  return 0;
}

int clear_to_eol() {
  door_printf("\x1b[K");
  return 0;
}

void move_cursor(int column, int row) {
  door_printf("\x1b[%d;%dH", row + 1, column + 1);
  out().local_line = row;
}

int print_centered(const char* text, int row) {
  const int width = visible_length(text) + 1;
  const int column = width > screen_width ? 0 : (screen_width - width) / 2;
  move_cursor(column, row >= 24 ? last_row : row);
  local_batch local;
  put_text(text, local);
  return 0;
}

void print_lines(bool clear_first, bool centred, const char* const* lines, int start_row) {
  if (clear_first) {
    clear_screen();
    move_cursor(0, 0);
  }
  if (!centred) {
    for (int i = 0; i < start_row; ++i) door_printf("\r\n");
  }
  for (int c = 0; lines[c][0] != '\0'; ++c) {
    if (centred) {
      print_centered(lines[c], start_row + c);
    } else {
      door_printf("%s\r\n", lines[c]);
    }
  }
}

int draw_rule(bool double_line) {
  char rule = double_line ? '=' : '-';
  if (graphics_mode() != 0) rule = static_cast<char>(double_line ? 205 : 196);
  char line[screen_width + 1];
  std::memset(line, rule, screen_width);
  line[screen_width] = '\0';
  local_batch local;
  put_text(line, local);
  return 0;
}

int visible_length(const char* text) {
  int count = 0;
  bool in_sequence = false;
  for (; *text != '\0'; ++text) {
    if (in_sequence) {
      if (*text == 'm' || *text == 'M') in_sequence = false;
    } else if (*text == 27) {
      in_sequence = true;
    } else {
      ++count;
    }
  }
  return count;
}

void set_graphics_mode(int mode) {
  static constexpr unsigned char ansi_colour[8] = {30, 34, 32, 36, 31, 35, 33, 37};
  output_state& o = out();
  o.graphics_mode = mode;
  for (int k = 0; k < 8; ++k) {
    const unsigned char n = ansi_colour[k];
    if (mode == 2) {
      std::snprintf(o.colour_code[k], sizeof o.colour_code[k], "\x1b[0;%um", n);
      std::snprintf(o.colour_code[k + 8], sizeof o.colour_code[k + 8], "\x1b[0;1;%um", n);
      std::snprintf(o.blink_code[k], sizeof o.blink_code[k], "\x1b[0;5;%um", n);
      std::snprintf(o.blink_code[k + 8], sizeof o.blink_code[k + 8], "\x1b[0;1;5;%um", n);
      std::snprintf(o.background_code[k], sizeof o.background_code[k], "\x1b[%um",
                    static_cast<unsigned char>(n + 10));
    } else if (mode == 1) {
      std::strcpy(o.colour_code[k], "\x1b[0m");
      std::strcpy(o.colour_code[k + 8], "\x1b[0;1m");
      std::strcpy(o.blink_code[k], "\x1b[0;5m");
      std::strcpy(o.blink_code[k + 8], "\x1b[0;1;5m");
      o.background_code[k][0] = '\0';
    } else {
      o.colour_code[k][0] = o.colour_code[k + 8][0] = '\0';
      o.blink_code[k][0] = o.blink_code[k + 8][0] = '\0';
      o.background_code[k][0] = o.background_code[k + 8][0] = '\0';
    }
  }
}

int graphics_mode() { return out().graphics_mode; }

namespace {
int colour_index(int colour) { return colour & 15; }
}  // namespace

const char* colour_code(int colour) { return out().colour_code[colour_index(colour)]; }
const char* background_code(int colour) { return out().background_code[colour_index(colour)]; }
const char* blink_code(int colour) { return out().blink_code[colour_index(colour)]; }

int get_cursor_pos(int* column, int* row) {
  *column = out().cursor.column();
  *row = out().cursor.row();
  return 0;
}

void build_status_line(const char* user_name, const char* title, const char* version) {
  char* line = out().status_line;
  std::memset(line, ' ', screen_width);
  line[screen_width] = '\0';
  auto place = [line](int column, const char* text) {
    for (int i = 0; text[i] != '\0' && column + i < screen_width; ++i) {
      if (column + i >= 0) line[column + i] = text[i];
    }
  };
  place(0, user_name);
  place(40 - static_cast<int>(std::strlen(title)) / 2, title);
  char version_text[40];
  std::snprintf(version_text, sizeof version_text, "Version %s", version);
  place(72 - static_cast<int>(std::strlen(version)), version_text);
}

void draw_status_line() {
  if (!local_shows_caller_screen() || out().status_line[0] == '\0') return;
  console::write_status_row(out().status_line, status_attribute);
}
