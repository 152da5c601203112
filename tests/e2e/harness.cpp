/*
 * Starts a program, feeds what it prints into emulated screens and sends typed keys back, all on
 * the calling thread. Waits on a session and sends that would block go through pump, which polls
 * the descriptors of the whole group and passes readiness to take_in, reap or take_clock_answers.
 * Those update the screens, the exit status and the count of clock answers, which the wait
 * conditions then test again. A descriptor of -1 marks a closed end and is left out of the next
 * poll.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "tests/e2e/spawn.h"

extern char** environ;

namespace e2e {

// The table is indexed by the enum's value, so its order must match key_code: up is 4 and gives
// "\x1b[A". A new key needs its entry at the same position.
std::string_view key_bytes(key_code key) {
  static constexpr std::string_view bytes[] = {
      "\r",       "\x1b",     "\b",       "\t",       "\x1b[A",   "\x1b[B",  "\x1b[D",
      "\x1b[C",   "\x1b[H",   "\x1b[F",   "\x1bOP",   "\x1bOQ",   "\x1bOR",  "\x1bOS",
      "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"};
  return bytes[static_cast<int>(key)];
}

spawn_options game_options(const game_dir& dir, std::vector<std::string> args) {
  spawn_options options;
  options.argv.push_back(program_path());
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.cwd = dir.path();
  return options;
}

spawn_options driven_game_options(const game_dir& dir, std::vector<std::string> args) {
  spawn_options options = game_options(dir, std::move(args));
  options.driven_clock = true;
  return options;
}

// ---- terminal

terminal::terminal(door_session& owner, int columns, int rows)
    : screen(columns, rows, [this](std::string_view reply) { write_some(reply); }), owner_(owner) {}

terminal::~terminal() { close_fds(); }

void terminal::attach(int read_fd, int write_fd) {
  read_fd_ = read_fd;
  write_fd_ = write_fd;
}

void terminal::type(std::string_view text) {
  // The timing state is set before send, because a send that would block pumps and may already
  // take in the first byte of the answer.
  typed_at_ = std::chrono::steady_clock::now();
  answer_time_.reset();
  awaiting_answer_ = true;
  owner_.send(*this, text);
}

void terminal::key(key_code code) { type(key_bytes(code)); }

bool terminal::wait_for_text(std::string_view text, duration timeout) {
  return wait_until([&] { return contains(text); }, timeout);
}

bool terminal::wait_for_output(std::string_view bytes, duration timeout) {
  return wait_until([&] { return raw().find(bytes) != std::string::npos; }, timeout);
}

bool terminal::wait_until(const std::function<bool()>& done, duration timeout) {
  return owner_.wait_loop(done, timeout, true);
}

void terminal::hang_up() { close_fds(); }

namespace {

// Waits for pid to end within timeout: its exit code, or -1 (and the program killed).
int wait_for(pid_t pid, duration timeout) {
  // A pidfd becomes readable when the process ends, which gives a wait with a timeout; waitpid has
  // none. Without a pidfd the program counts as not done and is killed, so the waitpid below
  // cannot hang on it.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd ended{pidfd, POLLIN, 0};
  const bool done = pidfd >= 0 && poll(&ended, 1, static_cast<int>(timeout.count())) == 1;
  if (pidfd >= 0) close(pidfd);
  if (!done) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int terminal::lend_to(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                      duration timeout) {
  if (read_fd_ < 0 || write_fd_ < 0 || argv.empty()) return -1;
  std::vector<std::string> words = argv;
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  // The borrower reads and writes the way programs expect: blocking.
  const int flags = fcntl(read_fd_, F_GETFL);
  // The flags belong to the open file description, which the child's duplicate shares, so changing
  // them here reaches the child too.
  fcntl(read_fd_, F_SETFL, flags & ~O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_fd_, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, write_fd_, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  const bool started =
      posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  const int code = started ? wait_for(pid, timeout) : -1;
  // take_in reads until the descriptor would block, so leaving it in blocking mode would make the
  // next pump hang.
  fcntl(read_fd_, F_SETFL, flags);
  return code;
}

void terminal::close_fds() {
  if (read_fd_ >= 0) close(read_fd_);
  // A pty master or socket serves both directions under one number. Closing it twice could hit an
  // unrelated descriptor that has since been given the same number.
  if (write_fd_ >= 0 && write_fd_ != read_fd_) close(write_fd_);
  read_fd_ = -1;
  write_fd_ = -1;
}

void terminal::take_in(bool hung_up) {
  char buffer[4096];
  bool got_any = false;
  for (;;) {
    const ssize_t n = read(read_fd_, buffer, sizeof buffer);
    if (n > 0) {
      // Only the first chunk after typing stops the measurement; later output leaves answer_time_
      // as it is.
      if (awaiting_answer_) {
        answer_time_ = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - typed_at_);
        awaiting_answer_ = false;
      }
      feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      got_any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A pty master whose child has gone reports EIO; nothing more will come.
    const bool ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || (hung_up && !got_any);
    if (!ended) return;
    // With a shared descriptor the writing side goes too; with separate pipes it stays open, since
    // a program may close its output and still read input.
    if (write_fd_ == read_fd_) {
      write_fd_ = -1;
    }
    close(read_fd_);
    read_fd_ = -1;
    return;
  }
}

long terminal::write_some(std::string_view bytes) {
  if (write_fd_ < 0) return -1;
  const ssize_t n = write(write_fd_, bytes.data(), bytes.size());
  if (n >= 0) return n;
  // An interrupted write counts as 0 bytes, like a full buffer, so send tries again instead of
  // giving up.
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

// ---- door_session

door_session::door_session(const spawn_options& options, const std::vector<door_session*>* group)
    : console_(*this, options.columns, options.rows),
      line_(*this, options.columns, options.rows),
      errors_(*this, options.columns, options.rows),
      group_(group),
      alone_{this} {
  // A program that closes its input must not kill the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  start(options);
}

void door_session::start(const spawn_options& options) {
  const child_process child = spawn_child(options);
  pid_ = child.pid;
  pidfd_ = child.pidfd;
  clock_fd_ = child.clock;
  console_.attach(child.console_read, child.console_write);
  // Standard error has no writing side, so anything sent to it is dropped by write_some.
  errors_.attach(child.errors_read, -1);
  line_.attach(child.line, child.line);
}

door_session::~door_session() {
  // Killing and reaping here leaves no program running and no zombie behind when a test stops
  // early. The terminals close their own descriptors afterwards, as members.
  if (running()) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (clock_fd_ >= 0) close(clock_fd_);
}

void door_session::send_signal(int signal_number) const {
  // Once the program is reaped its pid may belong to another process, so nothing is signalled
  // after that.
  if (running()) kill(pid_, signal_number);
}

bool door_session::finished() const {
  // The exit can be noticed before the last output is read, so both are required; otherwise a test
  // could look at an incomplete screen.
  return !running() && !console_.reading() && !line_.reading() && !errors_.reading();
}

bool door_session::wait_loop(const std::function<bool()>& done, duration timeout, bool own_end) {
  const auto deadline = clock::now() + timeout;
  while (!done()) {
    // done() is asked once more on giving up, because the last pump may have brought what it was
    // waiting for.
    if ((own_end && finished()) || clock::now() >= deadline) return done();
    if (!pump(deadline)) return done();
  }
  return true;
}

std::optional<int> door_session::wait_exit(duration timeout) {
  console_.wait_until([this] { return finished(); }, timeout);
  return status_;
}

bool door_session::advance_clock(duration by, duration timeout) {
  // The command carries whole milliseconds: 4s is sent as "+4000\n".
  return drive_clock("+" + std::to_string(by.count()) + "\n", timeout);
}

bool door_session::advance_clock_until(const std::function<bool()>& done, duration step,
                                       int steps) {
  for (int taken = 0; !done(); ++taken) {
    // With steps = 3 the clock moves at most three times; at taken == 3 the condition decides the
    // result.
    if (taken == steps || !advance_clock(step)) return done();
  }
  return true;
}

bool door_session::hold_clock(duration timeout) { return drive_clock("hold\n", timeout); }

bool door_session::run_clock(duration timeout) { return drive_clock("run\n", timeout); }

bool door_session::drive_clock(const std::string& command, duration timeout) {
  if (clock_fd_ < 0) return false;
  // The count is taken before the command goes out, so only an answer read after this point ends
  // the wait. A program that ends instead of answering also counts as success.
  const int answered = clock_answers_;
  // A few bytes into an empty socket: the write never blocks.
  if (write(clock_fd_, command.data(), command.size()) != static_cast<ssize_t>(command.size())) {
    return false;
  }
  return wait_loop([&] { return clock_answers_ > answered; }, timeout, true) || finished();
}

void door_session::take_clock_answers() {
  char buffer[64];
  const ssize_t n = read(clock_fd_, buffer, sizeof buffer);
  if (n > 0) {
    // One read may carry several answers, so the dots are counted: ".." adds 2.
    clock_answers_ += static_cast<int>(std::count(buffer, buffer + n, '.'));
  } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
    close(clock_fd_);
    clock_fd_ = -1;
  }
}

void door_session::reap() {
  int status = 0;
  const pid_t reaped = waitpid(pid_, &status, WNOHANG);
  // Zero means the program has not ended; pidfd_ stays open and is polled again.
  if (reaped == 0) return;
  if (reaped < 0) {
    status_ = -1;  // reaped elsewhere: the status is lost
  } else {
    // A program killed by SIGKILL, signal 9, reports 128 + 9 = 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(pidfd_);
  pidfd_ = -1;
}

bool door_session::pump(clock::time_point deadline, int writable_fd) {
  struct watched {
    door_session* session;
    terminal* from;  // nullptr: the session's pidfd or its clock
    bool clock;
  };
  std::vector<pollfd> fds;
  std::vector<watched> what;
  for (door_session* s : group_ != nullptr ? *group_ : alone_) {
    for (terminal* t : {&s->console_, &s->line_, &s->errors_}) {
      if (!t->reading()) continue;
      fds.push_back({t->read_fd_, POLLIN, 0});
      what.push_back({s, t, false});
    }
    if (s->pidfd_ >= 0) {
      fds.push_back({s->pidfd_, POLLIN, 0});
      what.push_back({s, nullptr, false});
    }
    if (s->clock_fd_ >= 0) {
      fds.push_back({s->clock_fd_, POLLIN, 0});
      what.push_back({s, nullptr, true});
    }
  }
  // This entry comes last and has no partner in what, so the loop below, which pairs both vectors
  // by index, does not reach it. Its readiness merely wakes poll, and send then tries its write
  // again.
  if (writable_fd >= 0) fds.push_back({writable_fd, POLLOUT, 0});
  if (fds.empty()) return false;

  // Rounding up turns a remaining 0.4 ms into 1 rather than 0, which would spin until the
  // deadline. The max below keeps a passed deadline from becoming a negative timeout, which poll
  // takes as endless.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
  const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(0, left.count())));
  // After an interruption revents are still the zeros set above, so nothing is handled and the
  // caller simply comes round again.
  if (ready < 0 && errno != EINTR) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (fds[i].revents == 0) continue;
    if (what[i].clock) {
      what[i].session->take_clock_answers();
    } else if (what[i].from == nullptr) {
      what[i].session->reap();
    } else {
      what[i].from->take_in((fds[i].revents & (POLLHUP | POLLERR)) != 0);
    }
  }
  return true;
}

void door_session::send(terminal& to, std::string_view bytes) {
  const auto deadline = clock::now() + default_timeout;
  // A write may take only part of the bytes, so the rest is kept for the next round. If pump
  // closes this end meanwhile, the next write_some returns -1 and the remainder is dropped.
  while (!bytes.empty() && clock::now() < deadline) {
    const long n = to.write_some(bytes);
    if (n < 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    // The program is not reading yet: keep taking in its output until it can.
    if (!bytes.empty() && !pump(deadline, to.write_fd_)) return;
  }
}

// ---- session_group

door_session& session_group::start(const spawn_options& options) {
  // Each session gets the address of members_, not a copy, so sessions started earlier also pump
  // those added later. That is why the group must not be copied, and unique_ptr keeps the
  // sessions' addresses fixed as the vector grows.
  sessions_.push_back(std::make_unique<door_session>(options, &members_));
  members_.push_back(sessions_.back().get());
  return *sessions_.back();
}

bool session_group::wait_all(const std::function<bool(door_session&)>& done, duration timeout) {
  if (sessions_.empty()) return true;
  // Any member could run the loop, since its pump covers the whole group. own_end is false because
  // the first session's end must not cut short the wait for the others.
  return sessions_.front()->wait_loop(
      [&] {
        return std::all_of(sessions_.begin(), sessions_.end(),
                           [&](const std::unique_ptr<door_session>& s) { return done(*s); });
      },
      timeout, false);
}

bool session_group::wait_all_for_text(std::string_view text, duration timeout) {
  return wait_all([&](door_session& s) { return s.console().contains(text); }, timeout);
}

std::vector<std::optional<int>> session_group::wait_all_exit(duration timeout) {
  // The result is not needed: a session that missed the deadline shows up below through its own
  // status.
  wait_all([](door_session& s) { return s.finished(); }, timeout);
  std::vector<std::optional<int>> statuses;
  statuses.reserve(sessions_.size());
  for (const auto& s : sessions_) statuses.push_back(s->status_);
  return statuses;
}

std::optional<int> wait_exit_past_pauses(door_session& s) {
  // Each step of 4 s outlasts a three-second pause, and three steps allow for 12 s of program
  // time; the wait after it runs in real time.
  s.advance_clock_until([&s] { return s.finished(); }, 4s, 3);
  return s.wait_exit();
}

}  // namespace e2e
