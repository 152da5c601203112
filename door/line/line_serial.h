#pragma once

#include <chrono>
#include <memory>

#include "door/line/line_fd.h"

// A serial tty with a modem: carrier from DCD, SOFT flow by the door, HARD flow by the
// driver (CRTSCTS). The line format and speed stay as the BBS left them.
class serial_line : public fd_line {
 public:
  // flow_keep leaves the driver's hardware flow control as it is.
  static constexpr int flow_keep = -1;

  // Opens a device such as /dev/ttyS0; nullptr unless it is a terminal.
  static std::unique_ptr<serial_line> open_device(const char* path, int flow);
  // Uses a terminal descriptor the BBS passed on; it stays open at the end.
  static std::unique_ptr<serial_line> open_fd(int fd, int flow);
  ~serial_line() override;

 protected:
  serial_line(int fd, int flow, bool own_fd);
  bool line_signal_present() override;
  // TIOCMGET's bits, or -1 when the driver cannot tell.
  virtual int modem_bits();
  void restore_modes() override;
  void set_blocking(bool blocking) override;

 private:
  static std::unique_ptr<serial_line> finish_open(std::unique_ptr<serial_line> line, int flow);
  std::chrono::steady_clock::time_point next_check_{};
  bool dcd_ = true;
};
