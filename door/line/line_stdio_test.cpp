/*
 * Checks stdio_line on a real pseudo-terminal: the test plays the caller on the master end and the
 * line is opened on the slave end. The cases look at terminal modes and O_NONBLOCK while a line is
 * open, after it closes, during a transfer and after a process exit, and one passes bytes both
 * ways. The fixture holds the slave open itself, so the modes can still be read once the line is
 * gone.
 */
#include "door/line/line_stdio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>

#include "door/dropfile/ports.h"
#include "door/testing/line_testing.h"

namespace {

// A pseudo-terminal as a BBS hands it over: cooked, echo on.
class StdioLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave_, &cooked_), 0);
    // With echo already off, the later checks that it goes off and comes back would prove nothing.
    ASSERT_NE(cooked_.c_lflag & ECHO, 0u);
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  void hang_up() {
    ::close(master_);
    // Tells TearDown not to close the number a second time, when it might belong to another
    // descriptor.
    master_ = -1;
  }
  termios mode() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }
  bool nonblocking() const { return (::fcntl(slave_, F_GETFL) & O_NONBLOCK) != 0; }
  // Compares the four flag words only; control characters and speeds are not looked at.
  bool same_as_cooked(const termios& now) const {
    return now.c_iflag == cooked_.c_iflag && now.c_oflag == cooked_.c_oflag &&
           now.c_lflag == cooked_.c_lflag && now.c_cflag == cooked_.c_cflag;
  }

  int master_ = -1;
  int slave_ = -1;
  termios cooked_{};
};

TEST_F(StdioLine, RawWhileOpenAndRestoredAtClose) {
  auto line = stdio_line::open(flow_none, slave_, slave_);
  ASSERT_NE(line, nullptr);
  const termios raw = mode();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP | INLCR), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(nonblocking());
  line->close();
  EXPECT_TRUE(same_as_cooked(mode()));
  EXPECT_FALSE(nonblocking());
}

TEST_F(StdioLine, KeysArriveUnechoedAndEightBitClean) {
  // Input and output are two descriptors of one terminal, as standard input and output are.
  const int out = ::dup(slave_);
  auto line = stdio_line::open(flow_none, slave_, out);
  ASSERT_NE(line, nullptr);
  // In cooked mode \x03 would raise a signal, \x13 would stop output and \r would turn into \n;
  // \xe9 needs the eighth bit.
  write_all(master_, "a\x03\x13\r\xe9");
  ASSERT_EQ(wait_for_byte(*line), 1);
  std::string keys;
  while (keys.size() < 5 && wait_for_byte(*line) == 1) keys += receive_all(*line);
  EXPECT_EQ(keys, "a\x03\x13\r\xe9") << "no signal, no XON/XOFF, no CR translation";
  send_text(*line, "ok\r\n\xc4");
  expect_arrives(master_, "ok\r\n\xc4");
  line->close();
  ::close(out);
}

TEST_F(StdioLine, HangingUpThePtyLosesTheCarrier) {
  auto line = stdio_line::open(flow_none, slave_, slave_);
  ASSERT_NE(line, nullptr);
  hang_up();
  ASSERT_TRUE(line_wakes(*line));
  EXPECT_EQ(line->bytes_waiting(), -1);
  EXPECT_FALSE(line->carrier());
}

TEST_F(StdioLine, ModesComeBackWhenTheProcessExitsWithoutClosing) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto line = stdio_line::open(flow_none, slave_, slave_);
    // std::exit does not destroy local objects, so line's destructor never runs and the modes must
    // come back by way of process exit. Status 0 tells the parent that the line opened and echo
    // was really off.
    std::exit(line != nullptr && (mode().c_lflag & ECHO) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(same_as_cooked(mode()));
  EXPECT_FALSE(nonblocking());
}

TEST_F(StdioLine, TransferLendsBlockingDescriptors) {
  auto line = stdio_line::open(flow_none, slave_, slave_);
  ASSERT_NE(line, nullptr);
  int in = -1;
  int out = -1;
  ASSERT_EQ(line->begin_transfer(in, out), 0);
  EXPECT_EQ(in, slave_);
  EXPECT_EQ(out, slave_);
  EXPECT_FALSE(nonblocking());
  line->end_transfer();
  EXPECT_TRUE(nonblocking());
}

}  // namespace
