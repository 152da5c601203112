#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/game_dir.h"
#include "tests/e2e/screen.h"

// Runs real programs on a pseudo-terminal (or pipes, or an inherited socket) and reads what
// they show through a terminal emulator. Every wait blocks in poll() until output arrives,
// the program ends or the deadline passes.
namespace e2e {

using namespace std::chrono_literals;
using duration = std::chrono::milliseconds;
inline constexpr duration default_timeout = 10s;

enum class key_code {
  enter,
  escape,
  backspace,
  tab,
  up,
  down,
  left,
  right,
  home,
  end,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10
};
// The bytes an ANSI/xterm terminal sends for the key.
std::string_view key_bytes(key_code key);

enum class stdio_kind {
  pty,    // standard input, output and error are a new pseudo-terminal, the child's own
  pipes,  // standard input and output are pipes, standard error a third; no terminal at all
};

struct spawn_options {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::filesystem::path cwd;      // empty: the test's working directory
  // "NAME=value" entries set over the inherited environment (which gets TERM=ansi and
  // LC_ALL=C.UTF-8 first).
  std::vector<std::string> env;
  stdio_kind stdio = stdio_kind::pty;
  // When >= 3: one end of a new socket pair becomes the child's descriptor line_fd, the other
  // end is the session's line() (a caller's connection handed over by a BBS).
  int line_fd = -1;
  // Descriptors (>= 3) of the test process the child inherits under the same numbers; every
  // other descriptor above 2 is closed in the child.
  std::vector<int> keep_fds;
  // The program's clock is one the test drives (door_session::advance_clock and its relatives)
  // instead of the system's alone.
  bool driven_clock = false;
  int columns = 80;
  int rows = 25;
  // pty mode: changes the terminal's modes before the child starts (as a host leaves them).
  std::function<void(termios&)> pty_modes;
  // The child starts as process 1 of a PID namespace of its own, as in a container of its
  // own (root only).
  bool own_pid_namespace = false;
};

// VL_BINARY with args, started in the game directory.
spawn_options game_options(const game_dir& dir, std::vector<std::string> args = {});
// The same on a clock the test drives.
spawn_options driven_game_options(const game_dir& dir, std::vector<std::string> args = {});

class door_session;

// One end of the program the test talks to, with the screen of what arrived from it.
class terminal : public screen {
 public:
  terminal(door_session& owner, int columns, int rows);
  ~terminal();

  // Sends bytes to the program as typed keys; ignored once this end is closed.
  void type(std::string_view text);
  void key(key_code code);
  bool wait_for_text(std::string_view text, duration timeout = default_timeout);
  // Waits until the byte stream has carried bytes, even if the screen has been drawn over
  // since (look at it then with as_it_stood_after).
  bool wait_for_output(std::string_view bytes, duration timeout = default_timeout);
  bool wait_until(const std::function<bool()>& done, duration timeout = default_timeout);
  // Closes this end (the program sees a hang-up or end of input).
  void hang_up();
  // Lends this end to another program (argv[0] found on PATH) as its standard input and output,
  // started in cwd, as the far side of a file transfer; nothing is read here meanwhile. Its exit
  // code once it ended, or -1 when it could not start or did not end within timeout.
  int lend_to(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
              duration timeout = default_timeout);
  // Still reading: the program has not closed its side.
  bool reading() const { return read_fd_ >= 0; }
  // How long after the last keys typed here the first byte came back (the echo a caller sees);
  // empty until it has come.
  std::optional<std::chrono::microseconds> answer_time() const { return answer_time_; }

 private:
  friend class door_session;
  void attach(int read_fd, int write_fd);
  // Reads whatever is waiting; closes the reading side at end of file. hung_up: poll said so.
  void take_in(bool hung_up);
  // One non-blocking write attempt; returns the bytes written, 0 when it would block, -1 when
  // the other side is gone.
  long write_some(std::string_view bytes);
  void close_fds();

  door_session& owner_;
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::chrono::steady_clock::time_point typed_at_{};
  std::optional<std::chrono::microseconds> answer_time_;
  bool awaiting_answer_ = false;
};

// One running program.
class door_session {
 public:
  explicit door_session(const spawn_options& options,
                        const std::vector<door_session*>* group = nullptr);
  ~door_session();
  door_session(const door_session&) = delete;
  door_session& operator=(const door_session&) = delete;

  // Standard input and output: the pseudo-terminal, or the two pipes.
  terminal& console() { return console_; }
  // The caller's socket (spawn_options::line_fd).
  terminal& line() { return line_; }
  // Standard error in pipe mode (in pty mode it is part of the console).
  const std::string& error_output() const { return errors_.raw(); }
  pid_t pid() const { return pid_; }
  bool running() const { return !status_.has_value(); }
  // Nothing more can happen: the program is reaped and all its output read.
  bool finished() const;
  // As wait_exit reports it; empty while running.
  std::optional<int> exit_status() const { return status_; }

  // Shortcuts for the console.
  void type(std::string_view text) { console_.type(text); }
  void key(key_code code) { console_.key(code); }
  bool wait_for_text(std::string_view text, duration timeout = default_timeout) {
    return console_.wait_for_text(text, timeout);
  }
  bool wait_for_output(std::string_view bytes, duration timeout = default_timeout) {
    return console_.wait_for_output(bytes, timeout);
  }
  bool wait_until(const std::function<bool()>& done, duration timeout = default_timeout) {
    return console_.wait_until(done, timeout);
  }
  std::string row_text(int row) const { return console_.row_text(row); }
  cell_look cell(int column, int row) const { return console_.cell(column, row); }
  position cursor() const { return console_.cursor(); }
  const std::string& raw() const { return console_.raw(); }
  std::string dump() const { return console_.dump(); }
  // Closes the pty master (the kernel hangs the program up with SIGHUP) or the pipes.
  void hang_up() { console_.hang_up(); }
  void send_signal(int signal_number) const;

  // Waits for the program to end and for its output to be read to the end. The exit code, or
  // 128 + the signal number for a program killed by a signal; empty on timeout.
  std::optional<int> wait_exit(duration timeout = default_timeout);

  // With spawn_options::driven_clock: moves the program's time on, stops it or lets it run
  // again, then waits until the program has caught up, that is until it has nothing left to
  // do but wait for a key or for time. False when it did not within the timeout (and did not
  // end meanwhile).
  bool advance_clock(duration by, duration timeout = default_timeout);
  bool hold_clock(duration timeout = default_timeout);
  bool run_clock(duration timeout = default_timeout);
  // Moves the driven clock on step by step, each time until the program has caught up, until
  // done() holds; false when it still does not after the last of the steps.
  bool advance_clock_until(const std::function<bool()>& done, duration step, int steps);

 private:
  friend class terminal;
  using clock = std::chrono::steady_clock;
  friend class session_group;
  void start(const spawn_options& options);
  // Pumps until done() holds or the deadline passes; with own_end, gives up as soon as this
  // session is finished.
  bool wait_loop(const std::function<bool()>& done, duration timeout, bool own_end);
  // Blocks until some session of the group has output, ends, or (with writable_fd) can take
  // input, or the deadline passes; takes in what arrived. False when there is nothing left to
  // wait for.
  bool pump(clock::time_point deadline, int writable_fd = -1);
  void reap();
  void send(terminal& to, std::string_view bytes);
  bool drive_clock(const std::string& command, duration timeout);
  void take_clock_answers();

  terminal console_;
  terminal line_;
  terminal errors_;
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int clock_fd_ = -1;
  // How often the driven clock has said the program caught up.
  int clock_answers_ = 0;
  std::optional<int> status_;
  const std::vector<door_session*>* group_;
  std::vector<door_session*> alone_;
};

// Several programs at once (nodes of one BBS): every wait of any member keeps reading the
// output of all of them, so none stalls on a full terminal while the test looks at another.
class session_group {
 public:
  session_group() = default;
  session_group(const session_group&) = delete;
  session_group& operator=(const session_group&) = delete;

  door_session& start(const spawn_options& options);
  std::size_t size() const { return sessions_.size(); }
  door_session& operator[](std::size_t index) { return *sessions_[index]; }
  bool wait_all_for_text(std::string_view text, duration timeout = default_timeout);
  // Exit statuses in start order (empty for a session still running at the deadline).
  std::vector<std::optional<int>> wait_all_exit(duration timeout = default_timeout);

 private:
  bool wait_all(const std::function<bool(door_session&)>& done, duration timeout);

  std::vector<std::unique_ptr<door_session>> sessions_;
  std::vector<door_session*> members_;
};

// For a program started with spawn_options::driven_clock: waits for its end, moving its time
// on past the pauses of its way out (the three seconds after a fatal error).
std::optional<int> wait_exit_past_pauses(door_session& s);

}  // namespace e2e
