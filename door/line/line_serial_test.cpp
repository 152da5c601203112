/*
 * Runs serial_line on the slave end of a pseudo-terminal while the test writes and reads the
 * master as the caller. Most tests open the slave by name, so the line has a descriptor of its own
 * and slave_ stays free for mode() to look at the settings. The carrier test needs modem signals
 * it can set, so it replaces modem_bits in a subclass.
 */
#include "door/line/line_serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <string>

#include "door/dropfile/ports.h"
#include "door/testing/line_testing.h"

namespace {

constexpr char xon = 17;
constexpr char xoff = 19;

// The far end of a pseudo-terminal stands in for the modem.
class SerialLine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::openpty(&master_, &slave_, name_, nullptr, nullptr), 0); }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }
  termios mode() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }

  int master_ = -1;
  int slave_ = -1;
  char name_[128] = "";
};

// Reads the caller's bytes until none is waiting.
void take_keys(connection& line) {
  line_wakes(line, 200);
  line.bytes_waiting();
}

TEST_F(SerialLine, SoftFlowStopsOutputUntilXonAndHidesBoth) {
  auto line = serial_line::open_device(name_, flow_soft);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->carrier()) << "a pty has no DCD to ask";
  write_all(master_, std::string(1, xoff));
  take_keys(*line);
  EXPECT_EQ(line->bytes_waiting(), 0) << "XOFF is not a key";
  send_text(*line, "abc");
  // The XOFF taken in above still holds, so pumping must leave the text queued.
  line->pump();
  EXPECT_TRUE(line->has_queued_output());
  EXPECT_TRUE(nothing_arrived(master_));
  // XON releases the output and is swallowed, leaving k as the only key.
  write_all(master_, std::string(1, xon) + "k");
  ASSERT_EQ(wait_for_byte(*line), 1);
  EXPECT_EQ(receive_all(*line), "k");
  expect_arrives(master_, "abc");
}

TEST_F(SerialLine, SoftFlowHoldsABurstAndReleasesIt) {
  auto line = serial_line::open_device(name_, flow_soft);
  ASSERT_NE(line, nullptr);
  // Exactly 1844 bytes, the count at which XOFF is due and still short of the 2048 the ring holds.
  write_all(master_, std::string(fd_line::receive_high_water, 'k'));
  std::string sent;
  // The burst may come through in pieces, so it is taken in over several rounds until a byte comes
  // back.
  for (int tries = 0; tries < 50 && sent.empty(); ++tries) {
    take_keys(*line);
    sent = read_bytes(master_, 1, 50);
  }
  EXPECT_EQ(sent, std::string(1, xoff));
  // This leaves 1843 keys in the ring, under the mark, and the test expects XON to follow.
  EXPECT_EQ(line->receive_byte(), 'k');
  expect_arrives(master_, std::string(1, xon));
}

TEST_F(SerialLine, WithoutSoftFlowXonAndXoffAreKeys) {
  auto line = serial_line::open_device(name_, flow_hard);
  ASSERT_NE(line, nullptr);
  write_all(master_, std::string{xoff, xon});
  std::string keys;
  while (keys.size() < 2 && wait_for_byte(*line) == 1) keys += receive_all(*line);
  EXPECT_EQ(keys, (std::string{xoff, xon}));
}

TEST_F(SerialLine, HardFlowIsTheDriversAndModesComeBack) {
  const termios before = mode();
  {
    auto line = serial_line::open_device(name_, flow_hard);
    ASSERT_NE(line, nullptr);
    const termios raw = mode();
    EXPECT_NE(raw.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(raw.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
  }
  // The line's destructor ran at the end of the block and put the saved mode back.
  EXPECT_EQ(mode().c_cflag, before.c_cflag);
  EXPECT_EQ(mode().c_lflag, before.c_lflag);
  auto none = serial_line::open_device(name_, flow_none);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(mode().c_cflag & CRTSCTS, 0u);
}

TEST_F(SerialLine, OnlyTerminalsOpen) {
  // /dev/null opens but fails the isatty check, while the second path fails in open itself.
  EXPECT_EQ(serial_line::open_device("/dev/null", flow_none), nullptr);
  EXPECT_EQ(serial_line::open_device("/nonexistent/tty", flow_none), nullptr);
  EXPECT_NE(serial_line::open_fd(slave_, serial_line::flow_keep), nullptr);
}

// A serial line whose modem signals the test sets.
class modem_line : public serial_line {
 public:
  explicit modem_line(int fd) : serial_line(fd, flow_none, false) {
    // finish_open is bypassed, so the descriptor is made non-blocking and started here; the
    // terminal's mode is left alone.
    set_blocking(false);
    started = start();
  }
  ~modem_line() override { close(); }
  int bits = TIOCM_CAR;
  bool started = false;

 protected:
  int modem_bits() override { return bits; }
};

TEST_F(SerialLine, CarrierFollowsDcd) {
  modem_line line(slave_);
  ASSERT_TRUE(line.started);
  EXPECT_TRUE(line.carrier());
  line.bits = TIOCM_CTS;
  // The drop shows only once the 200 ms since the last DCD check are over, hence the repeated
  // short waits.
  for (int tries = 0; tries < 100 && line.carrier(); ++tries) line_wakes(line, 20);
  EXPECT_FALSE(line.carrier());
  EXPECT_EQ(line.send_byte('x'), -1);
  EXPECT_EQ(line.bytes_waiting(), -1);
}

}  // namespace
