/*
 * Runs the caller's line over two borrowed descriptors: open remembers their state, makes a
 * terminal input raw, switches both to non-blocking and starts the line, and restore_modes puts
 * the remembered state back.
 */
#include "door/line/line_stdio.h"

#include <unistd.h>

#include "door/line/line_restore.h"
#include "door/line/line_tty.h"

stdio_line::stdio_line(int in_fd, int out_fd, int flow) : fd_line(in_fd, out_fd, flow, false) {}

// Called here because virtual calls no longer reach this class's restore_modes once its destructor
// has finished.
stdio_line::~stdio_line() { close(); }

std::unique_ptr<stdio_line> stdio_line::open(int flow, int in_fd, int out_fd) {
  std::unique_ptr<stdio_line> line(new stdio_line(in_fd, out_fd, flow));
  // Both are saved before either changes: they often share one open file description.
  remember_fd_state(in_fd);
  remember_fd_state(out_fd);
  termios mode{};
  if (::isatty(in_fd) && ::tcgetattr(in_fd, &mode) == 0) {
    make_raw_8bit(mode);
    ::tcsetattr(in_fd, TCSANOW, &mode);
  }
  line->set_blocking(false);
  // Returning drops the unique_ptr, so the destructor's close also runs for a failed start.
  if (!line->start()) return nullptr;
  return line;
}

void stdio_line::restore_modes() {
  restore_fd_state(in_fd());
  restore_fd_state(out_fd());
}

void stdio_line::set_blocking(bool blocking) {
  set_fd_nonblocking(in_fd(), !blocking);
  set_fd_nonblocking(out_fd(), !blocking);
}
