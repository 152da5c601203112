#include "door/line/line_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

void set_option(int fd, int level, int name, int value) {
  ::setsockopt(fd, level, name, &value, sizeof value);
}

// A caller whose connection dies without a FIN or RST (a dropped gateway) is noticed within
// about a minute: probes after 30 idle seconds, every 10 seconds, 3 unanswered end it, and
// output unacknowledged for a minute ends it too. Sockets other than TCP ignore the options.
void watch_for_dead_peer(int fd) {
  set_option(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
  set_option(fd, IPPROTO_TCP, TCP_KEEPIDLE, 30);
  set_option(fd, IPPROTO_TCP, TCP_KEEPINTVL, 10);
  set_option(fd, IPPROTO_TCP, TCP_KEEPCNT, 3);
  set_option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, 60000);
}

}  // namespace

socket_line::socket_line(int fd) : fd_line(fd, fd, 0, false) {}

socket_line::~socket_line() { close(); }

std::unique_ptr<socket_line> socket_line::open(int fd, bool telnet) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
  std::unique_ptr<socket_line> line(new socket_line(fd));
  if (!line->start()) return nullptr;
  watch_for_dead_peer(fd);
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
