/*
 * Opens a loopback TCP connection, a file and a pipe in this process, then tells which of them
 * another process still has open. Descriptors are matched by what their /proc links point to,
 * since the same object may have a different number there. The constructor opens everything,
 * held_by only reads /proc, and the destructor closes both lists.
 */
#include "tests/e2e/inherited_fds.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace e2e {
namespace {

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// What /proc says the descriptor refers to ("socket:[1234]", "pipe:[99]", a path); empty when
// it is not open.
std::string target_of(const std::string& link) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  return error ? std::string() : target.string();
}

}  // namespace

host_descriptors::host_descriptors(const std::filesystem::path& node_file) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose a free one; getsockname then writes it into address for connect.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  if (listener < 0 || ::bind(listener, generic, sizeof address) != 0 ||
      ::listen(listener, 1) != 0 || ::getsockname(listener, generic, &length) != 0) {
    fail("listening socket");
  }
  // The connection completes in the listen backlog, so one thread can connect first and accept
  // afterwards.
  const int caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (caller < 0 || ::connect(caller, generic, sizeof address) != 0) fail("connect");
  const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) fail("accept");
  std::ofstream(node_file) << "node 1\n";
  const int file = ::open(node_file.c_str(), O_RDWR | O_CLOEXEC);
  int pipe_ends[2];
  if (file < 0 || ::pipe2(pipe_ends, O_CLOEXEC) != 0) fail("node file or pipe");
  handed_ = {listener, connection, file, pipe_ends[1]};
  // The far ends stay open too, or the handed socket and pipe would see a hang-up.
  far_ends_ = {caller, pipe_ends[0]};
}

host_descriptors::~host_descriptors() {
  for (const int fd : handed_) ::close(fd);
  for (const int fd : far_ends_) ::close(fd);
}

std::vector<int> host_descriptors::numbers() const { return handed_; }

std::vector<int> host_descriptors::held_by(pid_t pid) const {
  std::vector<std::string> held;
  std::error_code error;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  // A process that is gone or unreadable gives no entries here, hence an empty result.
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    held.push_back(target_of(entry.path().string()));
  }
  std::vector<int> found;
  for (const int fd : handed_) {
    const std::string mine = target_of("/proc/self/fd/" + std::to_string(fd));
    for (const std::string& theirs : held) {
      if (theirs == mine) {
        found.push_back(fd);
        break;
      }
    }
  }
  return found;
}

pid_t door_process(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  // Only the first child is read; with none listed the extraction fails and pid itself is
  // returned.
  return children >> child ? child : pid;
}

}  // namespace e2e
