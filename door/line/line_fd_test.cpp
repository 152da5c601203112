#include "door/line/line_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>
#include <vector>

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
  std::vector<std::size_t> written;  // the size of each write that took bytes

 protected:
  ssize_t write_some(const std::uint8_t* data, std::size_t size) override {
    ++writes;
    const std::size_t put = std::min(size, room);
    if (put == 0) {
      errno = EAGAIN;
      return -1;
    }
    room -= put;
    written.push_back(put);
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

// A call's bytes are queued a run at a time; the line must get what it gets a byte at a time,
// in the same writes.
TEST_F(LineWrites, BytesQueuedTogetherLeaveAsTheyDoOneByOne) {
  const std::string high = "\xc4\xcd\xb3\xdb";
  const struct {
    const char* name;
    bool cp437;
    bool telnet;
    std::size_t left_over;  // of an earlier screen, where the queue ends
    std::string bytes;
  } cases[] = {
      {"plain text", false, false, 0, screen_of(300, 'a')},
      {"high bytes translated", true, false, 0, "ab" + high + "cd" + high},
      {"high bytes as they are", false, false, 0, "ab" + high + "cd"},
      {"telnet's doubled 0xFF", false, true, 0,
       "a\xff\xff"
       "b\xff"},
      {"a run across the queue's end", true, true, 50, screen_of(200, 'a') + high + "\xff"},
      {"past the high-water mark while an earlier screen is on its way", false, false, 50,
       screen_of(3700, 'a')},
      {"more than the queue holds", true, false, 0, screen_of(5000, 'a') + high},
      {"a full queue of translations", true, false, 0, std::string(2000, '\xc4')},
  };
  for (const auto& c : cases) {
    std::string taken[2];
    std::vector<std::size_t> written[2];
    for (const bool together : {false, true}) {
      counting_line line(fds_[0], fds_[1]);
      line.set_cp437_translation(c.cp437);
      line.set_telnet(c.telnet);
      if (c.left_over > 0) {
        const std::string earlier = screen_of(4000, 'A');
        line.room = earlier.size() - c.left_over;
        writes_for_screen(line, earlier);
        ASSERT_EQ(line.queued_bytes(), c.left_over) << c.name;
        line.room = std::numeric_limits<std::size_t>::max();
      }
      line.written.clear();
      if (together) {
        EXPECT_EQ(line.send_bytes(c.bytes), 0) << c.name;
      } else {
        for (const char b : c.bytes) EXPECT_EQ(line.send_byte(static_cast<std::uint8_t>(b)), 0);
      }
      line.flush();
      taken[together] = line.taken;
      written[together] = line.written;
    }
    EXPECT_EQ(taken[1], taken[0]) << c.name;
    EXPECT_EQ(written[1], written[0]) << c.name;
  }
}

}  // namespace
