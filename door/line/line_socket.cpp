#include "door/line/line_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>

socket_line::socket_line(int fd) : fd_line(fd, fd, 0, false) {}

socket_line::~socket_line() { close(); }

std::unique_ptr<socket_line> socket_line::open(int fd, bool telnet) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
  std::unique_ptr<socket_line> line(new socket_line(fd));
  if (!line->start()) return nullptr;
  if (telnet) line->start_telnet_negotiation();
  return line;
}

// Per-call flags leave the BBS's socket blocking as it was.
ssize_t socket_line::read_some(std::uint8_t* buffer, std::size_t size) {
  return ::recv(in_fd(), buffer, size, MSG_DONTWAIT);
}

ssize_t socket_line::write_some(const std::uint8_t* data, std::size_t size) {
  return ::send(in_fd(), data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void socket_line::restore_modes() {}

void socket_line::set_blocking(bool) {}
