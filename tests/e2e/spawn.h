#pragma once

#include <sys/types.h>

#include "tests/e2e/harness.h"

namespace e2e {

// The test's ends of a started child. Every descriptor is non-blocking and close-on-exec;
// -1 where the options asked for none.
struct child_process {
  pid_t pid = -1;
  int pidfd = -1;          // readable once the child has ended
  int console_read = -1;   // pty master, or the read end of the stdout pipe
  int console_write = -1;  // pty master (the same descriptor), or the write end of the stdin pipe
  int errors_read = -1;    // read end of the stderr pipe (pipe mode only)
  int line = -1;           // the test's end of the socket pair
  int clock = -1;          // the test's end of the driven clock's socket
};

// Starts options.argv as described in spawn_options; throws std::system_error when a
// descriptor or the process cannot be made. A child whose exec fails exits with 127.
child_process spawn_child(const spawn_options& options);

}  // namespace e2e
