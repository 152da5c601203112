/*
 * Opens a terminal as the caller's line in raw mode and reports carrier from its modem bits. Both
 * factories check for a terminal and then share finish_open, which saves the old state, changes
 * the mode, makes the descriptor non-blocking and starts the line, in that order. When a step
 * fails, returning nullptr drops the line, whose destructor closes it.
 */
#include "door/line/line_serial.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "door/dropfile/ports.h"
#include "door/line/line_restore.h"
#include "door/line/line_tty.h"

namespace {

// DCD is asked for at most this often; a drop also hangs the tty up, which wakes any wait.
constexpr std::chrono::milliseconds dcd_interval{200};

}  // namespace

serial_line::serial_line(int fd, int flow, bool own_fd) : fd_line(fd, fd, flow, own_fd) {}

serial_line::~serial_line() { close(); }

std::unique_ptr<serial_line> serial_line::open_device(const char* path, int flow) {
  const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!::isatty(fd)) {
    ::close(fd);
    return nullptr;
  }
  return finish_open(std::unique_ptr<serial_line>(new serial_line(fd, flow, true)), flow);
}

std::unique_ptr<serial_line> serial_line::open_fd(int fd, int flow) {
  if (!::isatty(fd)) return nullptr;
  return finish_open(std::unique_ptr<serial_line>(new serial_line(fd, flow, false)), flow);
}

std::unique_ptr<serial_line> serial_line::finish_open(std::unique_ptr<serial_line> line, int flow) {
  const int fd = line->in_fd();
  remember_fd_state(fd);
  termios mode{};
  if (::tcgetattr(fd, &mode) != 0) return nullptr;
  make_raw(mode);
  // Without CLOCAL the driver hangs the line up when DCD drops, so reads see it at once.
  mode.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
  if (flow != flow_keep) {
    // Cleared first so that flow_none and flow_soft end without CRTSCTS even if it was on before.
    mode.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (flow == flow_hard || flow == flow_both) mode.c_cflag |= CRTSCTS;
  }
  if (::tcsetattr(fd, TCSANOW, &mode) != 0) return nullptr;
  line->set_blocking(false);
  if (!line->start()) return nullptr;
  return line;
}

int serial_line::modem_bits() {
  int bits = 0;
  if (::ioctl(in_fd(), TIOCMGET, &bits) == 0) return bits;
  // EIO means the tty is hung up, so no bits are set and the carrier counts as lost; other errors
  // give -1, which line_signal_present takes as a carrier.
  return errno == EIO ? 0 : -1;
}

bool serial_line::line_signal_present() {
  const auto now = std::chrono::steady_clock::now();
  // Between checks the last answer is repeated, so a drop can go unseen here for up to 200 ms.
  if (now < next_check_) return dcd_;
  next_check_ = now + dcd_interval;
  const int bits = modem_bits();
  dcd_ = bits < 0 || (bits & TIOCM_CAR) != 0;
  return dcd_;
}

void serial_line::restore_modes() { restore_fd_state(in_fd()); }

void serial_line::set_blocking(bool blocking) { set_fd_nonblocking(in_fd(), !blocking); }
