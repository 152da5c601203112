/*
 * Checks the file side of the node console: which names are valid, what happens when the name is
 * taken, and the socket's rights and removal. The names carry no directory, so everything happens
 * in the current one. Each test ends with a close, which does nothing more if the test has already
 * closed the console.
 */
#include "door/sysop/node_console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace {

class node_console_test : public ::testing::Test {
 protected:
  // Runs before dir is destroyed, so the socket is closed while the directory member still exists.
  ~node_console_test() override { node_console_close(); }
  scratch_dir dir;
};

TEST_F(node_console_test, AnotherFileOfTheNameIsLeftAloneAndTheNodeHasNoConsole) {
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // console opens.
  std::ofstream("VLNode7.SCK") << "keep me";
  node_console_open(7);
  EXPECT_EQ(node_console_listen_fd(), -1);
  EXPECT_EQ(node_console_fd(), -1);
  std::ifstream kept("VLNode7.SCK");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
}

TEST_F(node_console_test, TheSocketIsOnlyTheOwnersAndGoesAtTheEnd) {
  node_console_open(3);
  ASSERT_GE(node_console_listen_fd(), 0);
  struct stat info {};
  ASSERT_EQ(lstat("VLNode3.SCK", &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  node_console_close();
  EXPECT_FALSE(std::filesystem::exists("VLNode3.SCK"));
}

TEST_F(node_console_test, NodeNumbersOutOfRangeHaveNoName) {
  char name[32];
  EXPECT_FALSE(node_console_name(-1, name, sizeof name));
  // 9999 is the highest node number, so this is the first one past the range.
  EXPECT_FALSE(node_console_name(10000, name, sizeof name));
  ASSERT_TRUE(node_console_name(12, name, sizeof name));
  EXPECT_STREQ(name, "VLNode12.SCK");
}

}  // namespace
