#include "door/line/line_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

namespace {

// A line whose far end takes what room allows and then reports it would block, counting every
// write the door makes.
class counting_line : public fd_line {
 public:
  counting_line(int in_fd, int out_fd) : fd_line(in_fd, out_fd, 0, false) { start(); }
  ~counting_line() override { close(); }

  std::size_t room = std::numeric_limits<std::size_t>::max();
  int writes = 0;
  std::string taken;

 protected:
  ssize_t write_some(const std::uint8_t* data, std::size_t size) override {
    ++writes;
    const std::size_t put = std::min(size, room);
    if (put == 0) {
      errno = EAGAIN;
      return -1;
    }
    room -= put;
    taken.append(reinterpret_cast<const char*>(data), put);
    return static_cast<ssize_t>(put);
  }
  void restore_modes() override {}
  void set_blocking(bool) override {}
};

class LineWrites : public ::testing::Test {
 protected:
  LineWrites() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK), 0); }
  ~LineWrites() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }

  // One screen's bytes, then the flush a key wait makes: the writes they took.
  static int writes_for_screen(counting_line& line, const std::string& screen) {
    const int before = line.writes;
    for (const char c : screen) EXPECT_EQ(line.send_byte(static_cast<std::uint8_t>(c)), 0);
    line.flush();
    return line.writes - before;
  }

  static std::string screen_of(std::size_t size, char first) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(first + i % 26);
    return bytes;
  }

  int fds_[2] = {-1, -1};
};

TEST_F(LineWrites, AScreenThatFitsTheQueueLeavesInOneWrite) {
  const struct {
    const char* name;
    std::size_t size;
    int writes;
  } cases[] = {
      {"a menu", 328, 1},
      {"past the high-water mark", connection::transmit_high_water + 300, 1},
      {"the whole queue less a character", connection::transmit_queue_size - 3, 1},
      // Larger than the queue: it has to leave as it fills.
      {"two queues' worth", 2 * connection::transmit_queue_size, 3},
  };
  for (const auto& c : cases) {
    counting_line line(fds_[0], fds_[1]);
    const std::string screen = screen_of(c.size, 'a');
    EXPECT_EQ(writes_for_screen(line, screen), c.writes) << c.name;
    EXPECT_EQ(line.taken, screen) << c.name;
  }
}

// A line that took only part of the last screen leaves its rest at the queue's end; the rest
// and the next screen go out together, though together they wrap around the queue.
TEST_F(LineWrites, TheRestOfAScreenAndTheNextLeaveInOneWrite) {
  counting_line line(fds_[0], fds_[1]);
  const std::string first = screen_of(4000, 'a');
  line.room = 3950;
  writes_for_screen(line, first);
  ASSERT_EQ(line.queued_bytes(), 50u);
  line.room = std::numeric_limits<std::size_t>::max();
  const std::string second = screen_of(200, 'A');
  EXPECT_EQ(writes_for_screen(line, second), 1);
  EXPECT_EQ(line.taken, first + second);
  EXPECT_EQ(line.queued_bytes(), 0u);
}

}  // namespace
