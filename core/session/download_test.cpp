/*
 * Connects the sender to a real rz process through a socket pair and compares the received file
 * with the original. The successful transfers need both sz and rz on PATH.
 */
#include "core/session/download.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

// The caller's end: the real rz of lrzsz receiving into directory over fd.
pid_t start_receiver(int fd, const std::string& directory) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Copies made by dup2 stay open across exec, while the SOCK_CLOEXEC originals are closed.
    if (chdir(directory.c_str()) != 0 || dup2(fd, STDIN_FILENO) < 0 ||
        dup2(fd, STDOUT_FILENO) < 0) {
      _exit(126);
    }
    execlp("rz", "rz", static_cast<char*>(nullptr));
    // Reached when exec fails; _exit keeps the child from running on into the parent's test code.
    _exit(127);
  }
  return pid;
}

// A child killed by a signal gives -1, which no normal exit can return.
int exit_status(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(send_file_with_zmodem, real_sz_delivers_the_file_to_a_zmodem_receiver) {
  scratch_dir here;
  std::string contents;
  // Steps of 7 pass through all 256 byte values, control characters included.
  for (int i = 0; i < 5000; ++i) contents += static_cast<char>(i * 7 % 256);
  write_file("VLDocs.ZIP", contents);
  std::filesystem::create_directory("caller");
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const pid_t receiver = start_receiver(pair[1], "caller");
  // The parent drops its copy so that the sender sees a hangup if the receiver dies.
  close(pair[1]);
  EXPECT_TRUE(send_file_with_zmodem("VLDocs.ZIP", pair[0], pair[0]));
  close(pair[0]);
  EXPECT_EQ(exit_status(receiver), 0);
  EXPECT_EQ(read_file("caller/VLDocs.ZIP"), contents);
}

TEST(send_file_with_zmodem, a_file_that_is_not_there_is_a_failure) {
  scratch_dir here;
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  // The peer end is still open here, so the failure does not come from a closed line.
  EXPECT_FALSE(send_file_with_zmodem("missing.zip", pair[0], pair[0]));
  close(pair[0]);
  close(pair[1]);
}

TEST(send_file_with_zmodem, a_name_like_an_option_is_sent_as_a_file_name) {
  scratch_dir here;
  // Without the "--" before it, sz would read this name as an option.
  write_file("-h", "not an option\r\n");
  std::filesystem::create_directory("caller");
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const pid_t receiver = start_receiver(pair[1], "caller");
  close(pair[1]);
  EXPECT_TRUE(send_file_with_zmodem("-h", pair[0], pair[0]));
  close(pair[0]);
  EXPECT_EQ(exit_status(receiver), 0);
  EXPECT_EQ(read_file("caller/-h"), "not an option\r\n");
}

}  // namespace
