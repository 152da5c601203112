/*
 * Runs the local terminal in raw mode and gathers what is shown there until it is flushed. Bytes
 * given to write() go to the node console and, while the terminal is open, through
 * translate_for_terminal() into one pending buffer that flush() empties. The open flag in the
 * shared state decides whether the terminal gets anything and which descriptor keys come from.
 * close() needs the settings that open() saved, and does nothing unless open() succeeded.
 */
#include "door/screen/console.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "door/screen/console_internal.h"
#include "door/screen/cp437.h"
#include "door/sysop/node_console.h"

namespace {

struct console_state {
  bool open = false;
  bool utf8 = false;
  bool status_row = false;
  // Holds the settings to put back; meaningful only while open is true.
  termios saved{};
  int fd = -1;
  // What is shown gathers here and goes to the terminal in one write when the door waits.
  std::array<char, 4096> pending{};
  std::size_t pending_size = 0;
};

console_state& con() {
  static console_state state;
  return state;
}

void write_all(const char* bytes, std::size_t count) { write_to(STDOUT_FILENO, bytes, count); }

void gather(const char* bytes, std::size_t count) {
  console_state& c = con();
  // Older bytes must leave first to keep the order: with 4000 pending, 200 more would make 4200,
  // so the 4000 are written before the 200 are copied in.
  if (c.pending_size + count > c.pending.size()) console::flush();
  // A piece larger than the whole buffer can go straight out, since the flush above has just
  // emptied it.
  if (count > c.pending.size()) {
    write_all(bytes, count);
    return;
  }
  std::memcpy(c.pending.data() + c.pending_size, bytes, count);
  c.pending_size += count;
}

void write_text(const char* text) { gather(text, std::strlen(text)); }

void restore_at_exit() { console::close(); }

}  // namespace

// Without a terminal of its own the node's keys come from an attached sysop console.
int console_fd() { return con().open ? con().fd : node_console_fd(); }

namespace console {

void open(bool status_row) {
  console_state& c = con();
  if (c.open || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &c.saved) != 0) return;
  termios raw = c.saved;
  cfmakeraw(&raw);
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
  c.open = true;
  c.fd = STDIN_FILENO;
  c.utf8 = terminal_speaks_utf8();
  winsize size{};
  c.status_row = status_row && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row >= 25;
  // Limits scrolling to rows 1 to 24, so that text running off the bottom never moves the status
  // row.
  if (c.status_row) write_text("\x1b[1;24r\x1b[H");
  // The console may be opened again after a close, but the exit handler must be registered just
  // once.
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(restore_at_exit);
  }
}

void close() {
  console_state& c = con();
  if (!c.open) return;
  // The scroll region is lifted before row 25 is cleared, leaving the whole screen to scroll
  // again.
  if (c.status_row) write_text("\x1b[r\x1b[25;1H\x1b[0m\x1b[K");
  write_text("\x1b[0m\x1b[?25h\r\n");
  // The closing sequences have to be out before the old settings return, as they were written for
  // raw mode.
  flush();
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &c.saved);
  c.open = false;
  c.fd = -1;
}

void blank() {
  constexpr const char* clear_and_hide = "\x1b[0m\x1b[2J\x1b[?25l";
  node_console_write(clear_and_hide, std::strlen(clear_and_hide));
  if (con().open) write_text(clear_and_hide);
}

void show_cursor() {
  constexpr const char* show = "\x1b[?25h";
  node_console_write(show, std::strlen(show));
  if (con().open) write_text(show);
}

void flush() {
  node_console_flush();
  console_state& c = con();
  write_all(c.pending.data(), c.pending_size);
  c.pending_size = 0;
}

bool has_status_row() { return con().open && con().status_row; }

void write(const char* bytes, std::size_t count) {
  node_console_write(bytes, count);
  if (con().open) translate_for_terminal(bytes, count, con().utf8, gather);
}

void write_status_row(const char* text80, int attribute) {
  if (!has_status_row()) return;
  // PC colour numbers swap red and blue against ANSI: 1 is blue (34) and 4 is red (31).
  static constexpr int ansi_colour[8] = {30, 34, 32, 36, 31, 35, 33, 37};
  char sequence[160];
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  // Attribute 111 splits into foreground 15 and background 6, giving ESC[0;1;37;43m. ESC 7 saves
  // the cursor first and ESC 8 below brings it back; the literals are split because a hex escape
  // would take the digit after it as its own.
  std::snprintf(sequence, sizeof sequence,
                "\x1b"
                "7\x1b[25;1H\x1b[0;%s%d;%dm",
                foreground >= 8 ? "1;" : "", ansi_colour[foreground & 7],
                ansi_colour[background] + 10);
  write_text(sequence);
  write(text80, std::strlen(text80));
  write_text(
      "\x1b[0m\x1b"
      "8");
}

}  // namespace console

bool terminal_speaks_utf8() {
  // The first variable that is set and not empty decides alone: LC_ALL=C gives false even when
  // LANG names UTF-8.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      return std::strstr(value, "UTF-8") != nullptr || std::strstr(value, "utf8") != nullptr ||
             std::strstr(value, "utf-8") != nullptr;
    }
  }
  return false;
}

void write_to(int fd, const char* bytes, std::size_t count) {
  // A single write may accept only part of the bytes, so the rest is offered again until an error
  // or a zero result.
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

void translate_for_terminal(const char* bytes, std::size_t count, bool utf8,
                            void (*sink)(const char* bytes, std::size_t count)) {
  if (!utf8) {
    sink(bytes, count);
    return;
  }
  char translated[2048];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    const char* glyph = b < 128 ? nullptr : cp437_to_utf8(b);
    const std::size_t length = glyph == nullptr ? 1 : std::strlen(glyph);
    // A glyph is never split between two sink calls: with 2046 bytes used, a three-byte glyph
    // makes 2049, so the batch is handed on first.
    if (used + length > sizeof translated) {
      sink(translated, used);
      used = 0;
    }
    if (glyph == nullptr) {
      translated[used++] = static_cast<char>(b);
    } else {
      for (std::size_t k = 0; k < length; ++k) translated[used++] = glyph[k];
    }
  }
  sink(translated, used);
}
