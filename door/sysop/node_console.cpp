/*
 * Keeps one listening socket and at most one attached console for the process, all in the state
 * behind sock(). Opening clears away a dead node's socket file before binding; closing removes the
 * file if it is still the same one. Arriving consoles are accepted when node_console_fd is called,
 * so the door has to call it regularly. Screen bytes gather in a buffer until a flush or until the
 * next piece does not fit, and sending does not wait for a slow console.
 */
#include "door/sysop/node_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int most_nodes = 9999;

struct console_socket {
  int listen_fd = -1;
  int client_fd = -1;
  // Goes up on a drop and on an arrival, so a first console makes it 1 and one that replaces it
  // makes it 3.
  unsigned generation = 0;
  char path[32] = "";
  // Identifies the socket file this process made, for the check before it is removed.
  ino_t inode = 0;
  std::array<char, 4096> pending{};
  std::size_t pending_size = 0;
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

void take_waiting_console() {
  console_socket& s = sock();
  if (s.listen_fd < 0) return;
  const int fd = accept4(s.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  if (!same_user(fd)) {
    ::close(fd);
    return;
  }
  // The newest console wins: the sysop's last terminal may have died without a word.
  drop_client();
  s.client_fd = fd;
  ++s.generation;
}

void check_hang_up() {
  console_socket& s = sock();
  if (s.client_fd < 0) return;
  pollfd watch{s.client_fd, POLLIN, 0};
  // Hang-up and error flags are reported without being asked for, and the zero timeout keeps this
  // from waiting. Waiting keys alone do not drop the console.
  if (poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    drop_client();
  }
}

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

bool node_console_name(int node, char* name, std::size_t size) {
  if (node < 0 || node > most_nodes) return false;
  std::snprintf(name, size, "VLNode%d.SCK", node);
  return true;
}

void node_console_open(int node) {
  console_socket& s = sock();
  if (s.listen_fd >= 0 || !node_console_name(node, s.path, sizeof s.path)) return;
  if (!stale_socket(s.path)) return;
  s.listen_fd = bound_socket(s.path);
  struct stat info {};
  if (s.listen_fd < 0 || stat(s.path, &info) != 0) return;
  s.inode = info.st_ino;
  static bool registered = false;
  // The exit handler is registered once, however often the console is closed and opened again.
  if (!registered) {
    registered = true;
    std::atexit(node_console_close);
  }
}

void node_console_close() {
  console_socket& s = sock();
  drop_client();
  // A second close ends here, so an explicit close and the one at exit can both run.
  if (s.listen_fd < 0) return;
  ::close(s.listen_fd);
  s.listen_fd = -1;
  // Only our own socket goes: a later node may have taken the name meanwhile.
  struct stat info {};
  if (lstat(s.path, &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == s.inode) {
    unlink(s.path);
  }
}

int node_console_listen_fd() { return sock().listen_fd; }

// Arrivals come before the hang-up check, so a console that connected and left again is dropped in
// the same call.
int node_console_fd() {
  take_waiting_console();
  check_hang_up();
  return sock().client_fd;
}

unsigned node_console_generation() { return sock().generation; }

void node_console_write(const char* bytes, std::size_t count) {
  console_socket& s = sock();
  if (s.client_fd < 0) return;
  // With 4000 bytes gathered, 200 more would make 4200, over the 4096 limit, so the old bytes go
  // out first. A piece larger than the whole buffer is then sent directly, still in order.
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
