#include "door/line/line_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

struct socket_option {
  int level;
  int name;
  int door_value;
};

// A caller whose connection dies without a FIN or RST (a dropped gateway) is noticed within
// about a minute: probes after 30 idle seconds, every 10 seconds, 3 unanswered end it, and
// output unacknowledged for a minute ends it too. Sockets other than TCP ignore the options.
constexpr socket_option dead_peer_watch[socket_line::watch_options] = {
    {SOL_SOCKET, SO_KEEPALIVE, 1},          {IPPROTO_TCP, TCP_KEEPIDLE, 30},
    {IPPROTO_TCP, TCP_KEEPINTVL, 10},       {IPPROTO_TCP, TCP_KEEPCNT, 3},
    {IPPROTO_TCP, TCP_USER_TIMEOUT, 60000},
};

}  // namespace

socket_line::socket_line(int fd) : fd_line(fd, fd, 0, false) {}

socket_line::~socket_line() { close(); }

std::unique_ptr<socket_line> socket_line::open(int fd, bool telnet) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
  std::unique_ptr<socket_line> line(new socket_line(fd));
  if (!line->start()) return nullptr;
  line->watch_for_dead_peer();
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

void socket_line::watch_for_dead_peer() {
  for (std::size_t i = 0; i < watch_options; ++i) {
    const socket_option& option = dead_peer_watch[i];
    socklen_t size = sizeof saved_[i];
    if (::getsockopt(in_fd(), option.level, option.name, &saved_[i], &size) != 0) continue;
    ::setsockopt(in_fd(), option.level, option.name, &option.door_value, sizeof option.door_value);
  }
}

// The BBS keeps the socket after the door: it gets its own options back.
void socket_line::restore_modes() {
  for (std::size_t i = 0; i < watch_options; ++i) {
    const socket_option& option = dead_peer_watch[i];
    if (saved_[i] >= 0)
      ::setsockopt(in_fd(), option.level, option.name, &saved_[i], sizeof saved_[i]);
  }
}

void socket_line::set_blocking(bool) {}
