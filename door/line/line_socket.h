#pragma once

#include <memory>

#include "door/line/line_fd.h"

// A connected socket the BBS passed on (DOOR32.SYS), optionally speaking telnet.
class socket_line : public fd_line {
 public:
  // With telnet the door asks for binary, character-at-a-time mode at once. nullptr unless
  // fd is a stream socket. The socket stays open at the end.
  static std::unique_ptr<socket_line> open(int fd, bool telnet);
  ~socket_line() override;

 protected:
  explicit socket_line(int fd);
  ssize_t read_some(std::uint8_t* buffer, std::size_t size) override;
  ssize_t write_some(const std::uint8_t* data, std::size_t size) override;
  void restore_modes() override;
  void set_blocking(bool blocking) override;
};
