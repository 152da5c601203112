/*
 * Turns hang-up signals into a flag that stays set and a byte in a pipe that a poll can wait on.
 * The handler does no more than that; hangup_received, called from normal code, drains the pipe.
 */
#include "door/line/line_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t hangup_flag = 0;
int wake_pipe[2] = {-1, -1};

extern "C" void note_hangup(int) {
  const int saved_errno = errno;
  // Set before the write, so whoever the byte wakes finds the flag already up.
  hangup_flag = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

void install_hangup_handlers() {
  // Without a pipe no handler is installed and the signals keep their earlier effect.
  if (wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = note_hangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  action.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &action, nullptr);
}

bool hangup_received() {
  if (hangup_flag == 0) return false;
  // Emptied so that later waits block again; the flag stays.
  char bytes[64];
  while (wake_pipe[0] >= 0 && ::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
  return true;
}

int hangup_fd() { return wake_pipe[0]; }
