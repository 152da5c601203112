/*
 * Checks in child processes that a signal alone makes a socket line report a lost carrier, and
 * that writing to a pipe without a reader returns an error. hang_up_with exits with a different
 * code for each step that fails and with 0 when all pass.
 */
#include "door/line/line_signals.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdlib>

#include "door/line/line_socket.h"
#include "door/testing/line_testing.h"

namespace {

// Each signal is raised in a child process, since the flag stays set for good.
void hang_up_with(int signal_number) {
  install_hangup_handlers();
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::exit(2);
  auto line = socket_line::open(fds[0], false);
  // The line must be quiet before the signal, or the wake checked below would prove nothing.
  if (line == nullptr || !line->carrier() || line_wakes(*line, 0)) std::exit(3);
  std::raise(signal_number);
  if (!line_wakes(*line, 5000)) std::exit(4);
  if (line->carrier() || line->bytes_waiting() != -1) std::exit(5);
  // hangup_received has emptied the pipe, so the line must be quiet again although the flag stays
  // set.
  if (!hangup_received() || line_wakes(*line, 0)) std::exit(6);
  std::exit(0);
}

TEST(HangupSignals, SighupAloneLosesTheCarrier) {
  EXPECT_EXIT(hang_up_with(SIGHUP), ::testing::ExitedWithCode(0), "");
}

TEST(HangupSignals, SigtermIsAHangUp) {
  EXPECT_EXIT(hang_up_with(SIGTERM), ::testing::ExitedWithCode(0), "");
}

TEST(HangupSignals, AVanishedReaderDoesNotKillTheDoor) {
  // With SIGPIPE at its default action the child would die by the signal instead of exiting with
  // 0.
  EXPECT_EXIT(
      {
        install_hangup_handlers();
        int fds[2];
        if (::pipe(fds) != 0) std::exit(2);
        ::close(fds[0]);
        std::exit(::write(fds[1], "x", 1) == -1 && errno == EPIPE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
