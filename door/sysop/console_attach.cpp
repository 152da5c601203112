#include "door/sysop/console_attach.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "door/screen/console_internal.h"
#include "door/sysop/node_console.h"

namespace {

constexpr char detach_key = 0x1d;  // Ctrl-]

// Returns a connected descriptor that the caller must close, or -1. The path is relative, so it is
// looked up in the current directory.
int connect_to(const char* path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string proc_text(const char* path) {
  char text[4096];
  const ssize_t length = readlink(path, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

std::string command_name(const char* path) {
  char name[64] = "";
  if (std::FILE* file = std::fopen(path, "r")) {
    if (std::fgets(name, sizeof name, file) == nullptr) name[0] = '\0';
    std::fclose(file);
  }
  return name;
}

// The process runs this very program file, or the file this one replaced since it started. A
// process of root's that the sysop may not look into counts by its command name.
bool runs_this_program(pid_t pid, uid_t uid) {
  char exe[64];
  std::snprintf(exe, sizeof exe, "/proc/%d/exe", static_cast<int>(pid));
  struct stat theirs {};
  struct stat ours {};
  if (stat("/proc/self/exe", &ours) != 0) return false;
  if (stat(exe, &theirs) != 0) {
    char comm[64];
    std::snprintf(comm, sizeof comm, "/proc/%d/comm", static_cast<int>(pid));
    return uid == 0 && errno == EACCES && command_name(comm) == command_name("/proc/self/comm");
  }
  if (theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino) return true;
  const std::string own = proc_text("/proc/self/exe");
  return !own.empty() && proc_text(exe) == own + " (deleted)";
}

// Whoever listens on the socket gets the sysop's keys: it must be one of this program's nodes,
// run by the same user or by root.
bool listener_is_a_node(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return (peer.uid == getuid() || peer.uid == 0) && runs_this_program(peer.pid, peer.uid);
}

// The node's answer to the attach request, or 0 when it hung up without one.
char node_answer(int fd) {
  if (send(fd, attach_request, sizeof attach_request - 1, MSG_NOSIGNAL) < 0) return 0;
  for (;;) {
    char answer = 0;
    const ssize_t got = read(fd, &answer, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1 ? answer : '\0';
  }
}

// The sysop's terminal in raw mode for as long as it lives.
class raw_terminal {
 public:
  raw_terminal() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    // Raw mode also stops Ctrl-C from raising a signal, so it reaches the node as a plain byte.
    cfmakeraw(&raw);
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
  }
  ~raw_terminal() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  raw_terminal(const raw_terminal&) = delete;
  raw_terminal& operator=(const raw_terminal&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

// Keys typed by the sysop go to the node until the detach key; false to stop.
bool pass_keys(int node) {
  char keys[256];
  const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
  if (got <= 0) return errno == EINTR;
  // Keys before the detach key are still sent, those after it are dropped: "ab", Ctrl-], "c" sends
  // two bytes and stops.
  const char* end =
      static_cast<const char*>(std::memchr(keys, detach_key, static_cast<std::size_t>(got)));
  const std::size_t count =
      end == nullptr ? static_cast<std::size_t>(got) : static_cast<std::size_t>(end - keys);
  // Without MSG_NOSIGNAL a node that has gone would end this process by SIGPIPE, with the terminal
  // still raw.
  if (count > 0 && send(node, keys, count, MSG_NOSIGNAL) < 0) return false;
  return end == nullptr;
}

void write_to_stdout(const char* bytes, std::size_t count) {
  write_to(STDOUT_FILENO, bytes, count);
}

// The node's screen bytes go to the terminal; false when the node has ended.
bool pass_screen(int node, bool utf8) {
  char bytes[4096];
  const ssize_t got = read(node, bytes, sizeof bytes);
  if (got < 0) return errno == EINTR;
  if (got == 0) return false;
  translate_for_terminal(bytes, static_cast<std::size_t>(got), utf8, write_to_stdout);
  return true;
}

void run_console(int node) {
  const bool utf8 = terminal_speaks_utf8();
  for (;;) {
    pollfd watch[2] = {{STDIN_FILENO, POLLIN, 0}, {node, POLLIN, 0}};
    if (poll(watch, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Any event counts, not just POLLIN: a hang-up must lead to the read that ends the loop, or
    // poll would return at once forever.
    if (watch[1].revents != 0 && !pass_screen(node, utf8)) return;
    if (watch[0].revents != 0 && !pass_keys(node)) return;
  }
}

}  // namespace

int attach_node_console(const char* socket_pattern, const char* node_text) {
  char* end = nullptr;
  const long node = std::strtol(node_text, &end, 10);
  char path[64];
  if (end == node_text || *end != '\0' || node < 0 || node > 9999 ||
      !node_console_name(socket_pattern, static_cast<int>(node), path, sizeof path)) {
    std::fprintf(stderr, "Not a node number: %s\n", node_text);
    return 1;
  }
  const int fd = connect_to(path);
  if (fd < 0) {
    std::fprintf(stderr, "No node %ld is running in this directory.\n", node);
    return 1;
  }
  if (!listener_is_a_node(fd)) {
    ::close(fd);
    std::fprintf(stderr,
                 "What listens on %s is not a node of this program run by you; "
                 "nothing was sent to it.\n",
                 path);
    return 1;
  }
  const char answer = node_answer(fd);
  if (answer != attach_accepted) {
    ::close(fd);
    if (answer == attach_refused_busy) {
      std::fprintf(stderr, "Another console is attached to node %ld.\n", node);
    } else {
      std::fprintf(stderr, "Node %ld did not take the console.\n", node);
    }
    return 1;
  }
  {
    // Raw before the sysop is told he is attached: switching flushes the keys typed so far.
    const raw_terminal terminal;
    std::printf("Attached to node %ld; press Ctrl-] to detach.\r\n", node);
    std::fflush(stdout);
    run_console(fd);
  }
  ::close(fd);
  std::printf("\r\nDetached from node %ld.\r\n", node);
  return 0;
}
