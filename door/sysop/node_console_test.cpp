#include "door/sysop/node_console.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/testing/line_testing.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* pattern = "VLNode%d.SCK";

class node_console_test : public ::testing::Test {
 protected:
  ~node_console_test() override {
    node_console_close();
    for (const int fd : knocked_) ::close(fd);
  }

  // A terminal connects to node 5's socket and sends request (nullptr: it hangs up at once, as
  // a starting node's probe does); the node then takes it in. The terminal's end.
  int knock(const char* request) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "VLNode5.SCK");
    EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (request == nullptr) {
      ::close(fd);
      node_console_accept();
      return -1;
    }
    EXPECT_EQ(send(fd, request, std::strlen(request), 0),
              static_cast<ssize_t>(std::strlen(request)));
    node_console_accept();
    knocked_.push_back(fd);
    return fd;
  }

  scratch_dir dir;
  std::vector<int> knocked_;
};

TEST_F(node_console_test, AnotherFileOfTheNameIsLeftAloneAndTheNodeHasNoConsole) {
  std::ofstream("VLNode7.SCK") << "keep me";
  node_console_open(pattern, 7);
  EXPECT_EQ(node_console_listen_fd(), -1);
  EXPECT_EQ(node_console_fd(), -1);
  std::ifstream kept("VLNode7.SCK");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
}

TEST_F(node_console_test, TheSocketIsOnlyTheOwnersAndGoesAtTheEnd) {
  node_console_open(pattern, 3);
  ASSERT_GE(node_console_listen_fd(), 0);
  struct stat info {};
  ASSERT_EQ(lstat("VLNode3.SCK", &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  node_console_close();
  EXPECT_FALSE(std::filesystem::exists("VLNode3.SCK"));
}

TEST_F(node_console_test, NodeNumbersOutOfRangeOrABadPatternHaveNoName) {
  char name[32];
  EXPECT_FALSE(node_console_name(pattern, -1, name, sizeof name));
  EXPECT_FALSE(node_console_name(pattern, 10000, name, sizeof name));
  EXPECT_FALSE(node_console_name("VLNode%s", 1, name, sizeof name));
  ASSERT_TRUE(node_console_name(pattern, 12, name, sizeof name));
  EXPECT_STREQ(name, "VLNode12.SCK");
}

TEST_F(node_console_test, AnAttachingConsoleIsShownTheScreenAsItStands) {
  node_console_open(pattern, 5);
  const std::string before = "\x1b[2J\x1b[H\x1b[10;30HCentral Command";
  node_console_write(before.data(), before.size());
  const int sysop = knock(attach_request);
  ASSERT_GE(node_console_fd(), 0);
  const std::string got = read_bytes(sysop, 1);
  ASSERT_EQ(got, std::string(1, attach_accepted));
  const std::string picture = read_bytes(sysop, 4096, 200);
  EXPECT_NE(picture.find("\x1b[10;1H" + std::string(29, ' ') + "Central Command"),
            std::string::npos)
      << picture;
  node_console_write("x", 1);
  node_console_flush();
  EXPECT_EQ(read_bytes(sysop, 1), "x");
}

// Only a terminal that asks to attach is a console, and the one attached stays so.
TEST_F(node_console_test, ProbesStrangersAndASecondConsoleLeaveTheFirstAttached) {
  node_console_open(pattern, 5);
  knock(nullptr);
  EXPECT_EQ(node_console_fd(), -1) << "a probe";
  const int stranger = knock("hello\n");
  EXPECT_EQ(node_console_fd(), -1);
  EXPECT_EQ(read_bytes(stranger, 1, 200), "") << "a stranger is told nothing";

  const int first = knock(attach_request);
  const int attached = node_console_fd();
  ASSERT_GE(attached, 0);
  ASSERT_EQ(read_bytes(first, 1), std::string(1, attach_accepted));
  const unsigned generation = node_console_generation();
  knock(nullptr);
  const int second = knock(attach_request);
  EXPECT_EQ(read_bytes(second, 1), std::string(1, attach_refused_busy));
  EXPECT_EQ(node_console_fd(), attached);
  EXPECT_EQ(node_console_generation(), generation);

  // Once the first has gone, the next one is taken.
  ::shutdown(first, SHUT_RDWR);
  const int third = knock(attach_request);
  EXPECT_EQ(read_bytes(third, 1), std::string(1, attach_accepted));
  EXPECT_NE(node_console_generation(), generation);
}

}  // namespace
