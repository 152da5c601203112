#include "door/screen/output.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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
constexpr std::string_view clear_to_eol_sequence = "\x1b[K";

struct output_state {
  int graphics_mode = 0;
  char colour_code[16][12] = {};
  char background_code[16][12] = {};
  char blink_code[16][14] = {};
  char status_line[screen_width + 1] = {};
  cursor_tracker cursor;
  // The caller's stream, with what the filter knows of the caller's terminal.
  output_filter filter;
  // What the filter gave during an output call, queued on the line at the call's end.
  std::string filtered;
  std::uint32_t filtered_lending = 0;
  // Where in the line's queue the filter's drawing began, or, when it began during this call,
  // where in filtered.
  std::uint64_t run_mark = 0;
  std::size_t run_in_filtered = std::string::npos;
  // Time of the first output since the last send, or -1 when there has been none.
  std::int64_t unsent_since_ms = -1;
};

output_state& out() {
  static output_state state;
  return state;
}

// Output first noted at 1000 ms is sent by the first call that ends at 1100 ms or later. The check
// runs when output is made, so no timer is involved.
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
  // The batch reaches the console first, so that a send set off by the time check includes it.
  ~local_batch() {
    flush();
    note_unsent_output();
  }

 private:
  char bytes_[600];
  std::size_t size_ = 0;
};

// Copies bytes for the local screen and follows the line it is on. Without keep_bells the bells
// stay out: while a caller is online the bell rings on the caller's terminal only.
void add_local(std::string_view bytes, bool keep_bells, local_batch& local) {
  for (const char c : bytes) {
    if (c != '\a' || keep_bells) local.add(c);
  }
}

bool local_shows_caller_screen(const door_state& door = door_state_of_process()) {
  return door.online == 0 || door.snoop == '1';
}

void local_half(const door_state& door, std::string_view bytes, local_batch& local) {
  if (local_shows_caller_screen(door)) add_local(bytes, door.online == 0, local);
}

connection* remote_line(const door_state& door = door_state_of_process()) {
  return door.online == 0 ? nullptr : door.line;
}

// Each line feed is followed by the NULs the caller's setup asks for.
void send_to_line(connection& line, std::string_view bytes, int nulls) {
  while (!bytes.empty()) {
    const std::size_t feed = nulls > 0 ? bytes.find('\n') : std::string_view::npos;
    const std::string_view part = bytes.substr(0, feed == std::string_view::npos ? feed : feed + 1);
    if (line.send_bytes(part) != 0) return;
    if (feed != std::string_view::npos) {
      for (int k = 0; k < nulls; ++k) line.send_byte(0);
    }
    bytes.remove_prefix(part.size());
  }
}

// Queues the front count bytes of what the filter gave, marking where the drawing began when it
// began among them.
void queue_filtered(output_state& o, connection& line, std::size_t count) {
  std::string_view bytes(o.filtered.data(), count);
  const int nulls = door_state_of_process().line_feed_nulls;
  if (o.run_in_filtered != std::string::npos) {
    send_to_line(line, bytes.substr(0, o.run_in_filtered), nulls);
    o.run_mark = line.queue_mark();
    bytes.remove_prefix(o.run_in_filtered);
    o.run_in_filtered = std::string::npos;
  }
  send_to_line(line, bytes, nulls);
  o.filtered.erase(0, count);
}

// What is sent now stays: the drawing begins anew after it.
void start_run(output_state& o, const connection* line) {
  o.filter.restart_run();
  o.run_mark = line == nullptr ? 0 : line->queue_mark();
  o.run_in_filtered = std::string::npos;
}

void remote_half(output_state& o, const door_state& door, std::string_view bytes) {
  connection* line = remote_line(door);
  if (line == nullptr) return;
  if (line->times_lent() != o.filtered_lending) {
    o.filter.forget();
    o.filtered_lending = line->times_lent();
  }
  while (!bytes.empty()) {
    bytes.remove_prefix(o.filter.put_run(bytes, o.filtered));
    if (bytes.empty()) break;
    const std::size_t before = o.filtered.size();
    o.filter.put(static_cast<unsigned char>(bytes.front()), o.filtered);
    bytes.remove_prefix(1);
    std::size_t queued = 0;
    if (o.filter.drawing_dead()) {
      // The drawing is taken back from the queue as it would stand with every byte before
      // this one in it.
      queue_filtered(o, *line, before);
      line->take_back(o.run_mark);
      queued = before;
    }
    if (o.filter.run_start() != std::string::npos)
      o.run_in_filtered = o.filter.run_start() - queued;
  }
  queue_filtered(o, *line, o.filtered.size());
}

// One output call's bytes, each backspace sent as backspace, blank, backspace so that it erases.
void put_text(std::string_view text, local_batch& local) {
  std::string erasing;
  if (text.find('\b') != std::string_view::npos) {
    for (const char c : text) {
      erasing += c;
      if (c == '\b') erasing += " \b";
    }
    text = erasing;
  }
  output_state& o = out();
  const door_state& door = door_state_of_process();
  o.cursor.feed(text);
  local_half(door, text, local);
  remote_half(o, door, text);
}

// Text that needs no formatting.
void put_literal(std::string_view text) {
  local_batch local;
  put_text(text, local);
}

}  // namespace

void reset_caller_stream() {
  output_state& o = out();
  o.filter = output_filter{};
  o.filtered.clear();
  o.unsent_since_ms = -1;
  const connection* line = remote_line();
  o.filtered_lending = line == nullptr ? 0 : line->times_lent();
  start_run(o, line);
}

void send_pending_output() {
  output_state& o = out();
  o.unsent_since_ms = -1;
  if (connection* line = remote_line()) {
    o.filter.finish(o.filtered);
    queue_filtered(o, *line, o.filtered.size());
    line->flush();
    start_run(o, line);
  }
  console::flush();
}

int door_putc(int c) {
  const char byte = static_cast<char>(c);
  put_literal(std::string_view(&byte, 1));
  return 0;
}

int door_printf(const char* format, ...) {
  // Longer results are cut to 513 characters.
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
  add_local(text, true, local);
  return 0;
}

int erase_chars(int count) {
  for (int i = 0; i < count; ++i) door_putc(8);
  return 0;
}

int clear_screen() {
  // An xterm leaves the cursor where it was on ESC[2J; BBS terminals home it.
  put_literal("\x1b[2J\x1b[H");
  draw_status_line();
  return 0;
}

int clear_to_eol() {
  put_literal(clear_to_eol_sequence);
  return 0;
}

namespace {

// Room for two numbers of any int, so neither conversion can fall short.
using cursor_sequence = char[2 + 11 + 1 + 11 + 1];

std::string_view format_cursor_move(cursor_sequence& sequence, int column, int row) {
  sequence[0] = '\x1b';
  sequence[1] = '[';
  char* end = std::to_chars(sequence + 2, sequence + 13, row + 1).ptr;
  *end = ';';
  end = std::to_chars(end + 1, end + 12, column + 1).ptr;
  *end = 'H';
  return {sequence, static_cast<std::size_t>(end + 1 - sequence)};
}

}  // namespace

void move_cursor(int column, int row) {
  cursor_sequence sequence;
  put_literal(format_cursor_move(sequence, column, row));
}

placed_text& placed_text::at(int column, int row) {
  cursor_sequence sequence;
  bytes_.append(format_cursor_move(sequence, column, row));
  return *this;
}

placed_text& placed_text::add(std::string_view piece) {
  bytes_.append(piece);
  return *this;
}

placed_text& placed_text::clear_rest() {
  bytes_.append(clear_to_eol_sequence);
  return *this;
}

void placed_text::print() const { put_literal(bytes_); }

int print_centered(const char* text, int row) {
  const int width = visible_length(text) + 1;
  const int column = width > screen_width ? 0 : (screen_width - width) / 2;
  move_cursor(column, row >= 24 ? last_row : row);
  put_literal(text);
  return 0;
}

// The list must end with an empty string. Without centring, start_row is the number of blank lines
// put out first, not a screen position.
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
  char line[screen_width];
  std::memset(line, rule, screen_width);
  put_literal(std::string_view(line, screen_width));
  return 0;
}

// A sequence is skipped up to the next m or M, so the text should hold colour sequences and no
// others.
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

// Mode 2 builds colour codes, mode 1 just bold and blink, and other modes empty strings, so
// callers can print the codes in any mode. In mode 2 colour 12 is entry 4 made bright:
// ESC[0;1;31m. The leading 0 resets the background, so a background code has to follow the colour
// code.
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

// The pointer leads into the shared tables, whose text changes with the next set_graphics_mode().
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
    // Text beyond either edge is clipped, and later pieces overwrite earlier ones.
    for (int i = 0; text[i] != '\0' && column + i < screen_width; ++i) {
      if (column + i >= 0) line[column + i] = text[i];
    }
  };
  place(0, user_name);
  // Centres the title on column 40: ten characters start at column 35.
  place(40 - static_cast<int>(std::strlen(title)) / 2, title);
  char version_text[40];
  std::snprintf(version_text, sizeof version_text, "Version %s", version);
  // "Version " adds eight characters, so the text ends at the right edge: for 1.20 it starts at
  // column 68 and fills 12.
  place(72 - static_cast<int>(std::strlen(version)), version_text);
}

void draw_status_line() {
  // An empty first byte means that the line has not been built yet.
  if (!local_shows_caller_screen() || out().status_line[0] == '\0') return;
  console::write_status_row(out().status_line, status_attribute);
}
