#include "tests/e2e/spawn.h"

#include <fcntl.h>
#include <pthread.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

extern char** environ;

namespace e2e {
namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void make_nonblocking(int fd) {
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with the harness defaults and the test's settings laid over it;
// of several settings of one name the last wins.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides) {
  // The defaults come first, so a test's setting of the same name is later and wins. With
  // TERM=xterm as an override, the inherited TERM and TERM=ansi are both dropped.
  std::vector<std::string> settings = {"TERM=ansi", "LC_ALL=C.UTF-8"};
  settings.insert(settings.end(), overrides.begin(), overrides.end());
  auto set_later = [&](std::size_t from, const std::string& name) {
    return std::any_of(settings.begin() + static_cast<long>(from), settings.end(),
                       [&](const std::string& s) { return name_of(s) == name; });
  };
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!set_later(0, name_of(*entry))) env.emplace_back(*entry);
  }
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (!set_later(i + 1, name_of(settings[i]))) env.push_back(settings[i]);
  }
  return env;
}

// The pointers borrow the strings' storage, so the vector must stay alive and unchanged until
// execve. The closing nullptr is the end mark execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Everything the child needs, prepared before fork so the child only makes system calls.
struct child_plan {
  char* const* argv;
  char* const* envp;
  const char* cwd;  // nullptr: stay where the test runs
  int pty_slave;    // >= 0 in pty mode
  int stdio[3];     // pipe ends for 0, 1, 2 in pipe mode
  int line_child;
  int line_fd;
  std::vector<int> keep;  // sorted: every descriptor above 2 the child keeps
};

[[noreturn]] void run_child(const child_plan& plan) {
  if (plan.pty_slave >= 0) {
    // login_tty starts a new session, makes the terminal its controlling one and puts it on 0, 1
    // and 2.
    if (login_tty(plan.pty_slave) != 0) _exit(126);
  } else {
    setsid();
    for (int fd = 0; fd < 3; ++fd) dup2(plan.stdio[fd], fd);
  }
  // A socket that already has the right number needs no copy; the loop below clears its
  // close-on-exec flag.
  if (plan.line_child >= 0 && plan.line_child != plan.line_fd) dup2(plan.line_child, plan.line_fd);
  // Closes the gaps between the kept descriptors, which is why keep must be sorted. With 5 and 9
  // kept it closes 3-4, 6-8 and then 10 upwards.
  unsigned next = 3;
  for (int fd : plan.keep) {
    fcntl(fd, F_SETFD, 0);
    if (static_cast<unsigned>(fd) > next) close_range(next, static_cast<unsigned>(fd) - 1, 0);
    next = static_cast<unsigned>(fd) + 1;
  }
  close_range(next, ~0U, 0);
  // An ignored SIGPIPE and a blocked signal mask would survive execve, so both are reset.
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (plan.cwd != nullptr && chdir(plan.cwd) != 0) _exit(126);
  execve(plan.argv[0], plan.argv, plan.envp);
  _exit(127);
}

int child_entry(void* plan) { run_child(*static_cast<const child_plan*>(plan)); }

// The child shares this process's memory until its exec (as posix_spawn does), so starting it
// copies no page tables: a fork of a process with hundreds of busy threads stalls all of them
// on the copy and on the flushes of every core's address cache that follow it.
pid_t start_child(const child_plan& plan, bool own_pid_namespace) {
  constexpr std::size_t stack_size = 64 * 1024;
  const std::unique_ptr<char[]> stack(new char[stack_size]);
  // No handler of this process may run on the child's stack before the exec.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  const int flags = CLONE_VM | CLONE_VFORK | SIGCHLD | (own_pid_namespace ? CLONE_NEWPID : 0);
  const pid_t pid =
      clone(child_entry, stack.get() + stack_size, flags, const_cast<child_plan*>(&plan));
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return pid;
}

void make_pipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
}

}  // namespace

child_process spawn_child(const spawn_options& options) {
  child_process child;
  std::vector<int> close_after_fork;
  std::vector<std::string> settings = options.env;
  std::vector<int> keep = options.keep_fds;
  if (options.driven_clock) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) fail("socketpair");
    child.clock = pair[0];
    keep.push_back(pair[1]);
    settings.push_back("VL_TEST_CLOCK_FD=" + std::to_string(pair[1]));
    close_after_fork.push_back(pair[1]);
  }
  std::vector<std::string> args = options.argv;
  std::vector<std::string> env = child_environment(settings);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  const std::string cwd = options.cwd.string();

  child_plan plan{
      argv.data(),     envp.data(), cwd.empty() ? nullptr : cwd.c_str(), -1, {-1, -1, -1}, -1,
      options.line_fd, keep};
  if (options.stdio == stdio_kind::pty) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    if (openpty(&child.console_read, &plan.pty_slave, nullptr, nullptr, &size) != 0) {
      fail("openpty");
    }
    fcntl(plan.pty_slave, F_SETFD, FD_CLOEXEC);
    termios modes{};
    if (options.pty_modes && tcgetattr(plan.pty_slave, &modes) == 0) {
      options.pty_modes(modes);
      if (tcsetattr(plan.pty_slave, TCSANOW, &modes) != 0) fail("tcsetattr");
    }
    child.console_write = child.console_read;
    close_after_fork.push_back(plan.pty_slave);
  } else {
    int in[2], out[2], err[2];
    make_pipe(in);
    make_pipe(out);
    make_pipe(err);
    plan.stdio[0] = in[0];
    plan.stdio[1] = out[1];
    plan.stdio[2] = err[1];
    child.console_write = in[1];
    child.console_read = out[0];
    child.errors_read = err[0];
    close_after_fork.insert(close_after_fork.end(), {in[0], out[1], err[1]});
  }
  if (options.line_fd >= 3) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) fail("socketpair");
    child.line = pair[0];
    plan.line_child = pair[1];
    plan.keep.push_back(options.line_fd);
    close_after_fork.push_back(pair[1]);
  }
  std::sort(plan.keep.begin(), plan.keep.end());

  child.pid = start_child(plan, options.own_pid_namespace);
  if (child.pid < 0) fail("clone");

  for (int fd : close_after_fork) close(fd);
  for (int fd :
       {child.console_read, child.console_write, child.errors_read, child.line, child.clock}) {
    if (fd >= 0) make_nonblocking(fd);
  }
  child.pidfd = static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0));
  if (child.pidfd < 0) fail("pidfd_open");
  return child;
}

}  // namespace e2e
