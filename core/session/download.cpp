#include "core/session/download.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Waits for the child, going on through interruptions by signals.
int wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

bool send_file_with_zmodem(const char* path, int in_fd, int out_fd) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // Its standard error would mix into the transfer where it shares the caller's terminal.
  const bool prepared =
      posix_spawn_file_actions_adddup2(&actions, in_fd, STDIN_FILENO) == 0 &&
      posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO) == 0 &&
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0;
  // The file name is passed as an argument after "--", never through a shell.
  char program[] = "sz";
  char end_of_options[] = "--";
  char* const argv[] = {program, end_of_options, const_cast<char*>(path), nullptr};
  pid_t pid = -1;
  const bool started =
      prepared && posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  const int status = wait_for_exit(pid);
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
