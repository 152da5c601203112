/*
 * Runs the door's start and exit steps against real descriptors. A test writes a DOOR32.SYS that
 * names one end of a socket pair or pipe, read_bbs_info fills the process-wide door state from it,
 * and open_bbs_line then opens that descriptor. The test plays the caller on the other end.
 * Because the door state and the telnet setting outlive a test, the fixture puts both back.
 */
#include "door/dropfile/drop_files_door.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "door/door_state.h"
#include "door/input/keys.h"
#include "door/line/line_open.h"
#include "door/line/telnet.h"
#include "door/screen/output.h"
#include "door/testing/drop_files_testing.h"
#include "door/testing/fake_clock.h"
#include "door/testing/line_testing.h"

namespace {

// The door state is put back as it was found afterwards.
class DoorDropFilesRealClock : public ::testing::Test {
 protected:
  // The line closes first, while the door state still refers to it. Telnet mode goes back on
  // because one test turns it off.
  ~DoorDropFilesRealClock() override {
    close_door_line();
    reset_door_state();
    set_telnet_mode(true);
  }
  std::string door32(const std::string& comm_type, int fd) const {
    return text_file(11, {{1, comm_type},
                          {2, std::to_string(fd)},
                          {4, "Mystic BBS"},
                          {7, "Starbuck"},
                          {8, "55"},
                          {9, "42"},
                          {11, "3"}});
  }

  temp_dir dir;
};

class DoorDropFiles : public DoorDropFilesRealClock {
 protected:
  // Stops the clock at 10:00:00, which is 36000 seconds since midnight.
  scoped_fake_clock time{10, 0, 0};
};

TEST_F(DoorDropFiles, Door32SocketComesOnline) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  dir.write("DOOR32.SYS", door32("2", fds[0]));
  ASSERT_EQ(read_bbs_info(1, dir.dir().c_str(), "DOOR32"), 0);
  EXPECT_EQ(door_state_of_process().online, 0) << "not before the line is open";
  ASSERT_EQ(open_bbs_line(), 0);
  const door_state& state = door_state_of_process();
  EXPECT_EQ(state.online, 1);
  ASSERT_NE(state.line, nullptr);
  EXPECT_EQ(state.line, active_line());
  EXPECT_FALSE(active_line_on_standard_io());
  EXPECT_EQ(state.login_name, padded("Starbuck"));
  EXPECT_EQ(state.security_level, 55);
  EXPECT_EQ(state.start_time, 36000);
  EXPECT_EQ(state.end_time, 36000 + 42 * 60);
  EXPECT_EQ(state.node, 3);
  EXPECT_STREQ(state.bbs_name, "Mystic BBS");
  // Opening the line is enough to send the telnet request; no output call comes before it.
  expect_arrives(fds[1], telnet_codec::start_request());

  close_door_line();
  EXPECT_EQ(door_state_of_process().online, 0);
  EXPECT_EQ(door_state_of_process().line, nullptr);
  ::close(fds[0]);
  ::close(fds[1]);
}

// Reading the drop file succeeds both times, since the descriptor is not tried until
// open_bbs_line. The first one is open but is the read end of a pipe; the second is a number
// expected not to be open in the test process.
TEST_F(DoorDropFiles, ALineThatCannotBeUsedIsAnError) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  dir.write("DOOR32.SYS", door32("2", fds[0]));
  ASSERT_EQ(read_bbs_info(1, dir.dir().c_str(), "DOOR32"), 0);
  EXPECT_EQ(open_bbs_line(), bbs_line_unusable);
  EXPECT_EQ(door_state_of_process().online, 0);
  EXPECT_EQ(door_state_of_process().line, nullptr);
  dir.write("DOOR32.SYS", door32("2", 900));
  ASSERT_EQ(read_bbs_info(1, dir.dir().c_str(), "DOOR32"), 0);
  EXPECT_EQ(open_bbs_line(), bbs_line_unusable) << "not open";
  ::close(fds[0]);
  ::close(fds[1]);
}

// Node -1 needs neither directory nor type, and the login set beforehand must survive the read.
TEST_F(DoorDropFiles, LocalModeKeepsTheLoginAndStaysOffline) {
  door_state& state = door_state_of_process();
  std::strcpy(state.login_name, "SYSOP");
  state.security_level = 1000;
  ASSERT_EQ(read_bbs_info(-1, "", ""), 0);
  EXPECT_STREQ(state.login_name, "SYSOP");
  EXPECT_EQ(state.security_level, 1000);
  EXPECT_EQ(state.online, 0);
  EXPECT_EQ(state.line, nullptr);
  EXPECT_EQ(timeoff_exit_step(), 0) << "not in the TIMEOFF interface";
}

TEST_F(DoorDropFilesRealClock, TheDoorTalksOverTheOpenedLine) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  dir.write("DOOR32.SYS", door32("2", fds[0]));
  ASSERT_EQ(read_bbs_info(1, dir.dir().c_str(), "DOOR32"), 0);
  // The configuration is read between the two, so its telnet setting comes in time.
  set_telnet_mode(false);
  // With telnet off, no start request goes out ahead of the greeting.
  ASSERT_EQ(open_bbs_line(), 0);
  door_printf("Hello %s\r\n", "caller");
  send_pending_output();
  expect_arrives(fds[1], "Hello caller\r\n");
  write_all(fds[1], "q");
  EXPECT_EQ(get_key(), 'q');
  close_door_line();
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
