#pragma once

#include <cstddef>
#include <memory>

#include "door/line/line_fd.h"

// A connected socket the BBS passed on (DOOR32.SYS), optionally speaking telnet.
class socket_line : public fd_line {
 public:
  // Socket options that notice a silently dead caller, set while the door has the socket.
  static constexpr std::size_t watch_options = 5;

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

 private:
  void watch_for_dead_peer();

  // The BBS's values of the watch options; -1 where the socket has no such option.
  int saved_[watch_options] = {-1, -1, -1, -1, -1};
};
