/*
 * Opens one pair of each kind, inherited, close-on-exec and line, and checks which ends remain
 * open after the call.
 */
#include "door/line/inherited_fds.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

TEST(InheritedDescriptors, OnlyTheKeptLineAndTheDoorsOwnSurvive) {
  int inherited[2];
  int own[2];
  int line[2];
  ASSERT_EQ(::pipe(inherited), 0);
  // The close-on-exec flag is all that sets this pair apart from the first.
  ASSERT_EQ(::pipe2(own, O_CLOEXEC), 0);
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, line), 0);
  // Only one end is named, so line[1] counts as inherited.
  close_inherited_descriptors(line[0]);
  EXPECT_FALSE(is_open(inherited[0]));
  EXPECT_FALSE(is_open(inherited[1]));
  EXPECT_FALSE(is_open(line[1])) << "the far end of the line is not the door's";
  EXPECT_TRUE(is_open(line[0]));
  EXPECT_TRUE(is_open(own[0]));
  EXPECT_TRUE(is_open(own[1]));
  for (const int standard : {0, 1, 2}) EXPECT_TRUE(is_open(standard)) << standard;
  for (const int fd : {own[0], own[1], line[0]}) ::close(fd);
}

}  // namespace
