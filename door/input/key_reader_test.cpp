/*
 * A pipe plays the terminal: tests write raw bytes into it and read decoded keys back. The fake
 * clock lets the timeout for escape sequences pass without real sleeping, and slept_ms() shows how
 * long the reader would have waited.
 */
#include "door/input/key_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "door/screen/console_keys.h"
#include "door/testing/fake_clock.h"
#include "door/testing/fake_connection.h"

namespace {

class key_reader_test : public ::testing::Test {
 protected:
  key_reader_test() {
    EXPECT_EQ(pipe(ends_), 0);
    reader.attach(ends_[0]);
  }
  ~key_reader_test() override {
    close(ends_[0]);
    // hang_up() may already have closed the writing end.
    if (ends_[1] >= 0) close(ends_[1]);
  }
  void send(const char* bytes) {
    // strlen stops at a NUL, so a test that needs one writes to the pipe directly.
    EXPECT_EQ(write(ends_[1], bytes, strlen(bytes)), static_cast<ssize_t>(strlen(bytes)));
  }
  void hang_up() {
    close(ends_[1]);
    ends_[1] = -1;
  }

  scoped_fake_clock time;
  key_reader reader;
  int ends_[2] = {-1, -1};
};

TEST_F(key_reader_test, NothingWaitingReturnsAtOnce) {
  EXPECT_FALSE(reader.key_waiting());
  EXPECT_EQ(reader.read_key(), 0);
  EXPECT_EQ(time.clock.slept_ms(), 0);
}

TEST_F(key_reader_test, KeysAndSequencesComeOutInOrder) {
  send("a\x1b[21~b");
  EXPECT_EQ(reader.read_key(), 'a');
  EXPECT_EQ(reader.read_key(), console::key_f10);
  EXPECT_EQ(reader.read_key(), 'b');
  EXPECT_FALSE(reader.key_waiting());
}

TEST_F(key_reader_test, EnterSentAsCrLfOrCrNulIsOneEnter) {
  send("\r\n\r");
  // The NUL completes the second CR. That uses up the allowance of one byte, so both line feeds
  // after it come out as keys of their own.
  EXPECT_EQ(write(ends_[1], "\0\n\n", 3), 3);
  EXPECT_EQ(reader.read_key(), '\r');
  EXPECT_EQ(reader.read_key(), '\r');
  EXPECT_EQ(reader.read_key(), '\n');
  EXPECT_EQ(reader.read_key(), '\n');
  EXPECT_FALSE(reader.key_waiting());
  EXPECT_EQ(time.clock.slept_ms(), 0);
}

TEST_F(key_reader_test, LoneEscapeIsEscapeAfterTheShortTimeout) {
  send("\x1b");
  // The whole timeout is spent here; read_key() then finds the key pending and waits no more.
  EXPECT_TRUE(reader.key_waiting());
  EXPECT_EQ(reader.read_key(), 27);
  EXPECT_EQ(time.clock.slept_ms(), key_reader::sequence_timeout_ms);
}

TEST_F(key_reader_test, SequenceSplitAcrossReadsIsJoined) {
  send("\x1b[");
  // The rest comes after 10 ms of the 50 allowed, so the two parts decode as one Alt-F1.
  time.clock.at(10, [this] { send("1;3P"); });
  EXPECT_EQ(reader.read_key(), console::key_alt_f1);
  EXPECT_LT(time.clock.slept_ms(), key_reader::sequence_timeout_ms);
}

TEST_F(key_reader_test, HungUpTerminalIsNoLongerWatched) {
  send("q");
  hang_up();
  EXPECT_EQ(reader.read_key(), 'q');
  // The first read got only the "q"; this look reads the end of the pipe, and fd() gives -1 from
  // then on.
  EXPECT_FALSE(reader.key_waiting());
  EXPECT_EQ(reader.fd(), -1);
}

TEST_F(key_reader_test, ConsoleThatIsTheCallersLineGivesNoLocalKeys) {
  fake_connection line;
  EXPECT_EQ(local_keyboard_fd(ends_[0], nullptr), ends_[0]);
  EXPECT_EQ(local_keyboard_fd(ends_[0], &line), ends_[0]);
  int other[2];
  ASSERT_EQ(pipe(other), 0);
  line.set_input_fd(other[0]);
  EXPECT_EQ(local_keyboard_fd(ends_[0], &line), ends_[0]);
  close(other[0]);
  close(other[1]);
  // A duplicate has another number but refers to the same pipe, which is what must be recognised.
  const int same = dup(ends_[0]);
  line.set_input_fd(same);
  EXPECT_EQ(local_keyboard_fd(ends_[0], &line), -1);
  close(same);
  EXPECT_EQ(local_keyboard_fd(-1, &line), -1);
}

}  // namespace
