/*
 * Checks the ready mask with real pipes, whose bytes are never read, so a slot once ready stays
 * ready in later waits. The cases cover a reused descriptor number and the fallback to polling.
 */
#include "door/input/wait_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

namespace {

struct pipe_ends {
  pipe_ends() { EXPECT_EQ(::pipe(fds), 0); }
  ~pipe_ends() { close_both(); }
  pipe_ends(const pipe_ends&) = delete;
  pipe_ends& operator=(const pipe_ends&) = delete;
  // Setting each number to -1 keeps the destructor from closing a number that another file has
  // since taken.
  void close_both() {
    for (int& fd : fds) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }
  void put() const { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
  int fds[2] = {-1, -1};
};

class wait_set_test : public ::testing::Test {
 protected:
  // The two slots not named keep their default of -1 and are not watched.
  wait_set::sources watch() const {
    return {
        {{pipes[0].fds[0], POLLIN, 0}, {pipes[1].fds[0], POLLIN, 0}, {pipes[2].fds[0], POLLIN, 0}}};
  }
  std::array<pipe_ends, wait_set::slots> pipes;
  wait_set set;
};

TEST_F(wait_set_test, ReportsTheSlotsThatAreReady) {
  EXPECT_EQ(set.wait(watch(), 0), 0u);
  pipes[1].put();
  EXPECT_EQ(set.wait(watch(), 0), 2u);
  pipes[2].put();
  // No time limit, yet this returns at once: slots 1 and 2 are ready, 2 + 4 = 6.
  EXPECT_EQ(set.wait(watch(), -1), 6u);
  ::close(pipes[0].fds[1]);
  pipes[0].fds[1] = -1;
  EXPECT_EQ(set.wait(watch(), 0), 7u) << "a hang-up is news too";
}

// The kernel drops a closed file's watch; a number that now stands for another file is watched
// again once its identity says so.
TEST_F(wait_set_test, ADescriptorNumberTakenByAnotherFileIsWatchedAnew) {
  EXPECT_EQ(set.wait(watch(), 0), 0u);
  const int number = pipes[0].fds[0];
  pipes[0].close_both();
  pipe_ends other;  // takes the lowest free numbers: those just closed
  ASSERT_EQ(other.fds[0], number);
  other.put();
  wait_set::sources changed = watch();
  // Descriptor and events equal the first wait's, so only the identity of 1 makes the set rebuild;
  // otherwise the old set, which has lost this watch, would be used again.
  changed[0] = {number, POLLIN, 1};
  EXPECT_EQ(set.wait(changed, 0), 1u);
}

TEST_F(wait_set_test, ADescriptorThatCannotJoinASetIsStillWatched) {
  char name[] = "/tmp/wait-set-XXXXXX";
  const int file = ::mkstemp(name);
  ASSERT_GE(file, 0);
  ::unlink(name);
  wait_set::sources with_file = watch();
  with_file[1] = {file, POLLIN, 0};
  EXPECT_EQ(set.wait(with_file, 0), 2u) << "a regular file is always readable";
  pipes[0].put();
  // The pipe in slot 0 is now reported through the polling path too: 1 + 2 = 3.
  EXPECT_EQ(set.wait(with_file, 0), 3u);
  ::close(file);
}

}  // namespace
