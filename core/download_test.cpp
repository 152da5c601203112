/*
 * Runs real ZModem transfers between sz and rz over a socket pair that takes the place of the
 * caller's line. The sender runs through send_file_with_zmodem while a forked rz receives into
 * another directory, and the tests compare the files at both ends.
 */
#include "core/download.h"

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
    // The copies made by dup2 stay open across the exec, while the original close-on-exec sockets
    // are closed by it.
    if (chdir(directory.c_str()) != 0 || dup2(fd, STDIN_FILENO) < 0 ||
        dup2(fd, STDOUT_FILENO) < 0) {
      _exit(126);
    }
    execlp("rz", "rz", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int exit_status(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sends the file to a receiver in the directory "caller"; receiver_status is rz's exit code.
bool send_to_receiver(const char* name, int& receiver_status) {
  std::filesystem::create_directory("caller");
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  const pid_t receiver = start_receiver(pair[1], "caller");
  // The parent must drop its copy of the receiver's end, or sz would see no end of input if rz
  // died.
  close(pair[1]);
  const bool sent = send_file_with_zmodem(name, pair[0], pair[0]);
  // Closing the sender's end before waiting lets a receiver that is still reading see the end of
  // the line.
  close(pair[0]);
  receiver_status = exit_status(receiver);
  return sent;
}

TEST(send_file_with_zmodem, real_sz_delivers_the_file_to_a_zmodem_receiver) {
  scratch_dir here;
  std::string contents;
  // As 7 and 256 share no factor, the contents run through all 256 byte values, including control
  // characters.
  for (int i = 0; i < 5000; ++i) contents += static_cast<char>(i * 7 % 256);
  write_file("VLDocs.ZIP", contents);
  int receiver_status = -1;
  EXPECT_TRUE(send_to_receiver("VLDocs.ZIP", receiver_status));
  EXPECT_EQ(receiver_status, 0);
  EXPECT_EQ(read_file("caller/VLDocs.ZIP"), contents);
}

TEST(send_file_with_zmodem, a_file_that_is_not_there_is_a_failure) {
  scratch_dir here;
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  EXPECT_FALSE(send_file_with_zmodem("missing.zip", pair[0], pair[0]));
  close(pair[0]);
  close(pair[1]);
}

TEST(send_file_with_zmodem, a_name_like_an_option_is_sent_as_a_file_name) {
  scratch_dir here;
  write_file("-h", "not an option\r\n");
  int receiver_status = -1;
  EXPECT_TRUE(send_to_receiver("-h", receiver_status));
  EXPECT_EQ(receiver_status, 0);
  EXPECT_EQ(read_file("caller/-h"), "not an option\r\n");
}

}  // namespace
