/*
 * Each test writes commands into one end of a socket pair and checks how the driven clock on the
 * other end changes time, waits and answers. The clock reads commands only while waiting, so a
 * send() shows no effect until the next sleep(). A sleep(0) takes commands in without reaching the
 * blocking pass, and so without an answer. The base clock is a fake one, so its time moves by
 * advance() or by waits instead of real sleeping.
 */
#include "door/input/clock_driven.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "door/testing/fake_clock.h"

namespace {

// A driven clock over a fake one, with the harness's end of the socket.
class driven : public ::testing::Test {
 protected:
  driven() {
    int ends[2];
    // Non-blocking at both ends: the clock reads until nothing is left, and answers() must return
    // when no answer has come.
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    harness_ = ends[0];
    clock_ = std::make_unique<driven_clock>(ends[1], base_);
  }
  ~driven() override {
    // The clock closes its own end, so only the harness's end is closed here.
    clock_.reset();
    close(harness_);
  }

  void send(const std::string& text) {
    ASSERT_EQ(write(harness_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // What the clock has answered so far.
  std::string answers() {
    char buffer[64];
    const ssize_t n = read(harness_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
  }
  // A wait on nothing but time.
  int sleep(std::int64_t ms) { return clock_->wait(nullptr, 0, ms); }

  fake_clock base_;
  std::unique_ptr<driven_clock> clock_;
  int harness_ = -1;
};

TEST_F(driven, AJumpMovesBothTimesAndEndsAWaitItPassesAtOnce) {
  const std::int64_t start = clock_->monotonic_ms();
  const std::time_t wall = clock_->wall_time();
  send("+600000\n");
  // The deadline is 300000 ms ahead when the first look reads the jump; time then stands at
  // 600000, so the wait returns before it blocks.
  EXPECT_EQ(sleep(300000), 0);
  EXPECT_EQ(base_.slept_ms(), 0) << "the jump, not the timeout, ended the wait";
  EXPECT_EQ(clock_->monotonic_ms() - start, 600000);
  EXPECT_EQ(clock_->wall_time() - wall, 600);
  base_.advance(1500);
  EXPECT_EQ(clock_->monotonic_ms() - start, 601500) << "time runs on after the jump";
}

TEST_F(driven, TheAnswerComesWhenTheProgramHasNothingLeftButToWait) {
  send("+10\n+20\n");
  // Both jumps are read in the first look, and a deadline of 0 ms ends the wait before the answer
  // is sent.
  EXPECT_EQ(sleep(0), 0);
  EXPECT_EQ(answers(), "") << "a look without waiting is not yet idle";
  EXPECT_EQ(sleep(1000), 0);
  EXPECT_EQ(answers(), ".") << "one answer for the batch";
  EXPECT_EQ(sleep(1000), 0);
  EXPECT_EQ(answers(), "") << "nothing new, nothing owed";
}

TEST_F(driven, AHeldClockStandsStillButForJumpsAndRunsOnFromWhereItStood) {
  send("hold\n");
  EXPECT_EQ(sleep(0), 0);
  const std::int64_t held = clock_->monotonic_ms();
  base_.advance(5000);
  EXPECT_EQ(clock_->monotonic_ms(), held);
  send("+2000\n");
  EXPECT_EQ(sleep(1000), 0) << "a held wait ends when a jump passes its deadline";
  EXPECT_EQ(clock_->monotonic_ms(), held + 2000);
  send("run\n");
  EXPECT_EQ(sleep(0), 0);
  // The 5000 ms that passed during the hold are not made up: the clock resumes at held + 2000, and
  // these 300 give held + 2300.
  base_.advance(300);
  EXPECT_EQ(clock_->monotonic_ms(), held + 2300);
}

TEST_F(driven, ReadyDescriptorsEndTheWaitWithTheirOwnCount) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "k", 1), 1);
  send("hold\n");
  pollfd watch{ends[0], POLLIN, 0};
  // The command and the pipe's byte can both be ready in one look, yet the result is 1 because the
  // socket is not counted.
  EXPECT_EQ(clock_->wait(&watch, 1, -1), 1);
  EXPECT_TRUE(watch.revents & POLLIN);
  close(ends[0]);
  close(ends[1]);
}

TEST_F(driven, LinesThatAreNoCommandChangeNothing) {
  const std::int64_t start = clock_->monotonic_ms();
  // In turn: a negative jump, no digits, a trailing letter, a jump above the limit of 864000000
  // ms, an unknown word and a line over 32 characters.
  send("+-5\n+\n+12x\n+99999999999\nholdx\n" + std::string(100, '7') + "\n+1\n");
  EXPECT_EQ(sleep(0), 0);
  EXPECT_EQ(clock_->monotonic_ms() - start, 1) << "only the last line counts";
}

TEST_F(driven, AClockWhoseHarnessHasGoneRunsOnItsOwn) {
  send("hold\n");
  EXPECT_EQ(sleep(0), 0);
  close(harness_);
  harness_ = -1;
  // This wait reads the end of the stream, which releases the hold as "run" would.
  EXPECT_EQ(sleep(0), 0);
  const std::int64_t then = clock_->monotonic_ms();
  EXPECT_EQ(sleep(400), 0);
  EXPECT_EQ(clock_->monotonic_ms() - then, 400);
}

TEST(driven_setting, OnlyASocketTheProcessHoldsIsTakenAndTheSettingLeavesTheEnvironment) {
  fake_clock base;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // An open descriptor that is no socket, one of the standard streams, and a text that is no
  // number.
  for (const std::string& value : {std::to_string(ends[0]), std::string("0"), std::string("x3")}) {
    setenv("VL_TEST_CLOCK_FD", value.c_str(), 1);
    EXPECT_EQ(clock_from_environment(base), nullptr) << value;
    EXPECT_EQ(std::getenv("VL_TEST_CLOCK_FD"), nullptr);
  }
  close(ends[0]);
  close(ends[1]);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  setenv("VL_TEST_CLOCK_FD", std::to_string(pair[1]).c_str(), 1);
  EXPECT_NE(clock_from_environment(base), nullptr);
  EXPECT_EQ(fcntl(pair[1], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  // The other end now belongs to the clock.
  close(pair[0]);
}

}  // namespace
