/*
 * Sends files to the caller by running an outside program on the caller's line.
 * download_documentation asks and resolves the path, send_file_to_caller borrows the line,
 * send_file_with_zmodem builds the arguments, and run_program starts the child and waits for it.
 * Failure travels back as false and is logged at the top.
 */
#include "core/download.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/settings.h"
#include "door/door.h"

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

bool run_program(char* const argv[], int in_fd, int out_fd) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // A descriptor of -1 makes the child open /dev/null directly as the target. The result only
  // tells whether the action was recorded; it is carried out when the child starts.
  const auto attach = [&actions](int fd, int target, int flags) {
    return fd >= 0 ? posix_spawn_file_actions_adddup2(&actions, fd, target) == 0
                   : posix_spawn_file_actions_addopen(&actions, target, "/dev/null", flags, 0) == 0;
  };
  const bool prepared = attach(in_fd, STDIN_FILENO, O_RDONLY) &&
                        attach(out_fd, STDOUT_FILENO, O_WRONLY) &&
                        attach(-1, STDERR_FILENO, O_WRONLY);
  pid_t pid = -1;
  const bool started =
      prepared && posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  const int status = wait_for_exit(pid);
  // A child ended by a signal counts as a failure, as does a wait that gave -1.
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool send_file_with_zmodem(const char* path, int in_fd, int out_fd) {
  // The file name is passed as an argument after "--", never through a shell.
  char program[] = "sz";
  char end_of_options[] = "--";
  char* const argv[] = {program, end_of_options, const_cast<char*>(path), nullptr};
  return run_program(argv, in_fd, out_fd);
}

bool send_file_to_caller(const char* path) {
  int in_fd = -1;
  int out_fd = -1;
  if (!lend_caller_line(in_fd, out_fd)) return false;
  const bool sent = send_file_with_zmodem(path, in_fd, out_fd);
  // The line goes back whether or not the transfer worked, since the door needs it again for its
  // screens.
  return_caller_line();
  return sent;
}

bool download_offered() { return settings().download_package && caller_online(); }

void download_documentation() {
  clear_screen();
  door_printf("%sThis will let you download the full Void Lancer user documentation.\r\n",
              colour_code(7));
  door_printf("The file transfered to you will require PKZIP to uncompress.\r\n");
  door_printf("The file will be transfered using ZModem.\r\n\r\n");
  door_printf("Do you still want to download the file (%sy/N%s)? %s", colour_code(15),
              colour_code(7), colour_code(15));
  // Enter counts as the default N: only Y goes on.
  if (get_key_from("YN\r\n", true) != 'Y') return;
  door_printf("Initiating transfer...\r\n\r\n");
  char path[game_settings::file_name_size];
  // A path that cannot be resolved skips the transfer and is logged with the same message.
  if (!resolve_dos_path(settings().full_doc_file, path, sizeof path) ||
      !send_file_to_caller(path)) {
    log_error(false, "Failed to transfer the status file.");
  }
}
