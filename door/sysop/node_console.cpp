#include "door/sysop/node_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "door/numbered_name.h"
#include "door/screen/screen_image.h"

namespace {

constexpr int most_nodes = 9999;
// A console sends its request as it connects; this is far more than it ever takes.
constexpr int attach_request_wait_ms = 2000;

struct console_socket {
  int listen_fd = -1;
  int client_fd = -1;
  unsigned generation = 0;
  char path[64] = "";
  ino_t inode = 0;
  std::array<char, 4096> pending{};
  std::size_t pending_size = 0;
  // What a console attaching now is shown first.
  screen_image screen;
};

console_socket& sock() {
  static console_socket s;
  return s;
}

// Refuses a path that does not fit with its terminating null; a shortened one would name another
// file.
bool address_of(const char* path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path, std::strlen(path) + 1);
  return true;
}

// A socket file nobody answers on is what a node that died leaves behind.
bool stale_socket(const char* path) {
  struct stat info {};
  // No file at all also counts as stale, since the name is free. lstat does not follow a symbolic
  // link, so a link is left alone as not being a socket.
  if (lstat(path, &info) != 0) return errno == ENOENT;
  if (!S_ISSOCK(info.st_mode)) return false;
  sockaddr_un address{};
  if (!address_of(path, address)) return false;
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  // Only a refused connection proves that nobody listens. Any other error counts as an answer, and
  // the file stays.
  const bool answered =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
      errno != ECONNREFUSED;
  ::close(probe);
  if (answered) return false;
  // The old file must go first, because bind fails on a name that exists.
  return unlink(path) == 0;
}

// Returns a listening descriptor or -1. It is non-blocking so that accepting with no console
// waiting returns at once.
int bound_socket(const char* path) {
  sockaddr_un address{};
  if (!address_of(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Only the node's own user may attach: the socket is made with no rights for others.
  const mode_t saved = umask(0177);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // The mask applies to the whole process, so it is put back at once. While set, 0177 leaves 0600
  // of 0777.
  umask(saved);
  if (!bound || listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void drop_client() {
  console_socket& s = sock();
  if (s.client_fd < 0) return;
  ::close(s.client_fd);
  // Bytes gathered for the leaving console are discarded with it.
  s.pending_size = 0;
  s.client_fd = -1;
  ++s.generation;
}

// A console from another user is turned away, whatever the file's rights say.
bool same_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  // Root is let in as well as the node's own user; a failed query turns the console away.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
         (peer.uid == getuid() || peer.uid == 0);
}

// The connection sends the attach request within the wait; a probe that hangs up, or anything
// else, does not.
bool asks_to_attach(int fd) {
  constexpr std::size_t length = sizeof attach_request - 1;
  char got[length];
  std::size_t have = 0;
  while (have < length) {
    pollfd watch{fd, POLLIN, 0};
    const int ready = poll(&watch, 1, attach_request_wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = recv(fd, got + have, length - have, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    // Anything else is turned away at its first wrong byte, not after the wait.
    if (std::memcmp(got + have, attach_request + have, static_cast<std::size_t>(n)) != 0) {
      return false;
    }
    have += static_cast<std::size_t>(n);
  }
  return true;
}

// The attached console's terminal is still there (its end has not hung up).
bool console_still_there() {
  const console_socket& s = sock();
  if (s.client_fd < 0) return false;
  pollfd watch{s.client_fd, POLLIN, 0};
  return poll(&watch, 1, 0) >= 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

void reply(int fd, char answer) { send(fd, &answer, 1, MSG_DONTWAIT | MSG_NOSIGNAL); }

// Sends as much as the socket takes. If 1000 of 4096 bytes fit, the other 3096 are lost but the
// console stays attached; an error other than a full socket drops it.
void send_now(const char* bytes, std::size_t count) {
  console_socket& s = sock();
  while (s.client_fd >= 0 && count > 0) {
    const ssize_t sent = send(s.client_fd, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      bytes += sent;
      count -= static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else {
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) drop_client();
      return;
    }
  }
}

}  // namespace

bool node_console_name(const char* pattern, int node, char* name, std::size_t size) {
  return node >= 0 && node <= most_nodes && numbered_name(pattern, node, name, size);
}

void node_console_open(const char* pattern, int node) {
  console_socket& s = sock();
  if (s.listen_fd >= 0 || !node_console_name(pattern, node, s.path, sizeof s.path)) return;
  if (!stale_socket(s.path)) return;
  s.listen_fd = bound_socket(s.path);
  struct stat info {};
  if (s.listen_fd < 0 || stat(s.path, &info) != 0) return;
  s.inode = info.st_ino;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(node_console_close);
  }
}

void node_console_close() {
  console_socket& s = sock();
  drop_client();
  if (s.listen_fd < 0) return;
  ::close(s.listen_fd);
  s.listen_fd = -1;
  ++s.generation;
  // Only our own socket goes: a later node may have taken the name meanwhile.
  struct stat info {};
  if (lstat(s.path, &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == s.inode) {
    unlink(s.path);
  }
}

int node_console_listen_fd() { return sock().listen_fd; }

void node_console_accept() {
  console_socket& s = sock();
  if (s.listen_fd < 0) return;
  const int fd = accept4(s.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  if (!same_user(fd) || !asks_to_attach(fd)) {
    ::close(fd);
    return;
  }
  // One console at a time: the sysop at the first one is not pushed off without a word.
  if (console_still_there()) {
    reply(fd, attach_refused_busy);
    ::close(fd);
    return;
  }
  drop_client();
  s.client_fd = fd;
  ++s.generation;
  reply(fd, attach_accepted);
  const std::string picture = s.screen.redraw();
  send_now(picture.data(), picture.size());
}

int node_console_fd() { return sock().client_fd; }

unsigned node_console_generation() { return sock().generation; }

void node_console_write(const char* bytes, std::size_t count) {
  console_socket& s = sock();
  if (s.listen_fd >= 0) s.screen.feed(bytes, count);
  if (s.client_fd < 0) return;
  if (s.pending_size + count > s.pending.size()) node_console_flush();
  if (count > s.pending.size()) {
    send_now(bytes, count);
    return;
  }
  std::memcpy(s.pending.data() + s.pending_size, bytes, count);
  s.pending_size += count;
}

void node_console_flush() {
  console_socket& s = sock();
  send_now(s.pending.data(), s.pending_size);
  s.pending_size = 0;
}
