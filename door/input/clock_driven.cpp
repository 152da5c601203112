/*
 * Time here is the base clock plus an offset, or a frozen value while held, and commands from a
 * socket change either. Everything turns on wait(): it polls the caller's descriptors together
 * with the socket and passes arriving bytes to take_commands(), which cuts them into lines for
 * obey(). A command therefore takes effect only during a wait, not when the time is merely read.
 * obey() marks an answer as owed, and wait() sends it just before it blocks.
 */
#include "door/input/clock_driven.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr const char* setting_name = "VL_TEST_CLOCK_FD";
// A longer line is no command of the harness.
constexpr std::size_t longest_command = 32;
// Ten days: more than any test needs, small enough that no sum of jumps overflows.
constexpr std::int64_t longest_jump_ms = std::int64_t{10} * 86400 * 1000;
constexpr std::uint16_t driven_seed = 1991;

// The whole text must be a number: "12x" stops short of the end and fails, as does an empty text.
// A minus sign parses, so callers check the range themselves.
bool parse_number(std::string_view text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

driven_clock::driven_clock(int fd, clock_source& base)
    : fd_(fd),
      base_(base),
      wall_start_ms_(static_cast<std::int64_t>(base.wall_time()) * 1000),
      monotonic_start_ms_(base.monotonic_ms()) {}

driven_clock::~driven_clock() {
  if (fd_ >= 0) close(fd_);
}

std::int64_t driven_clock::now_ms() {
  return held_ ? held_at_ms_ : base_.monotonic_ms() + offset_ms_;
}

std::int64_t driven_clock::monotonic_ms() { return now_ms(); }

std::time_t driven_clock::wall_time() {
  // Wall time follows the driven monotonic time, so a jump of 600000 ms moves it 600 seconds.
  return static_cast<std::time_t>((wall_start_ms_ + now_ms() - monotonic_start_ms_) / 1000);
}

std::uint16_t driven_clock::timer_count() { return driven_seed; }

int driven_clock::wait(pollfd* fds, nfds_t count, std::int64_t timeout_ms) {
  std::vector<pollfd> watch(fds, fds + count);
  watch.push_back({fd_, POLLIN, 0});
  // The deadline is in driven time, so a jump can pass it; -1 means none.
  const std::int64_t deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
  // The first look only takes in what is ready; later ones block.
  for (bool blocking = false;; blocking = true) {
    std::int64_t left = 0;
    if (blocking) {
      // This pass is reached only when the first look found nothing ready and the deadline still
      // ahead, which is what makes the program idle.
      if (answer_owed_) acknowledge();
      // While held, passing time brings the deadline no nearer, so only a descriptor or a command
      // can end the block.
      left = held_ || deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - now_ms());
    }
    // Copied anew each round because take_commands() may have set it to -1, which poll() skips.
    watch.back().fd = fd_;
    const int result = base_.wait(watch.data(), watch.size(), left);
    if (result < 0) return result;
    if (watch.back().revents != 0) take_commands();
    int ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
      fds[i].revents = watch[i].revents;
      // The socket is left out of the count, so a wake by commands alone goes round again.
      if (watch[i].revents != 0) ++ready;
    }
    if (ready > 0 || (deadline >= 0 && now_ms() >= deadline)) return ready;
  }
}

void driven_clock::take_commands() {
  char buffer[256];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      // The harness has gone: time runs on from where it stands, undriven.
      close(fd_);
      fd_ = -1;
      obey("run");
      return;
    }
    for (const char c : std::string_view(buffer, static_cast<std::size_t>(n))) {
      if (c != '\n') {
        partial_ += c;
        continue;
      }
      if (partial_.size() <= longest_command) obey(partial_);
      partial_.clear();
    }
    // One character over the limit is kept, so the line is still refused at its newline while the
    // buffer stays small.
    if (partial_.size() > longest_command) partial_.resize(longest_command + 1);
  }
}

void driven_clock::obey(const std::string& command) {
  std::int64_t jump = 0;
  if (command == "hold") {
    if (!held_) held_at_ms_ = now_ms();
    held_ = true;
  } else if (command == "run") {
    // Chosen so that base plus offset equals the held time now: held at 2000 with the base at 5000
    // gives -3000.
    if (held_) offset_ms_ = held_at_ms_ - base_.monotonic_ms();
    held_ = false;
  } else if (command.size() > 1 && command[0] == '+' &&
             parse_number(std::string_view(command).substr(1), jump) && jump >= 0 &&
             jump <= longest_jump_ms) {
    (held_ ? held_at_ms_ : offset_ms_) += jump;
  } else {
    return;
  }
  answer_owed_ = true;
}

void driven_clock::acknowledge() {
  answer_owed_ = false;
  if (fd_ >= 0) {
    const ssize_t written = write(fd_, ".", 1);
    static_cast<void>(written);  // a harness that stopped listening waits for nothing
  }
}

clock_source* clock_from_environment(clock_source& base) {
  const char* value = std::getenv(setting_name);
  if (value == nullptr) return nullptr;
  std::int64_t fd = -1;
  const bool named = parse_number(value, fd) && fd > 2 && fd < 65536;
  // Only after parsing, since value points into the environment.
  unsetenv(setting_name);
  struct stat status {};
  if (!named || fstat(static_cast<int>(fd), &status) != 0 || !S_ISSOCK(status.st_mode)) {
    return nullptr;
  }
  const int socket = static_cast<int>(fd);
  fcntl(socket, F_SETFD, FD_CLOEXEC);
  // take_commands() reads until EAGAIN, so a blocking socket would hang it.
  fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
  static const std::unique_ptr<driven_clock> clock = std::make_unique<driven_clock>(socket, base);
  return clock.get();
}
