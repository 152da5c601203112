/*
 * Drives socket_line through real connected sockets: the test holds both ends, hands one to the
 * line and plays the caller on the other. Bytes written by the caller sit in the kernel until the
 * line reads them into its receive ring, and bytes sent by the door gather in a queue until a
 * flush, a drain or a full queue moves them. The tests check both directions, which state wakes a
 * wait, and how a hang-up, a reset or a stalled caller ends the carrier. A line leaves its
 * descriptor open, so the fixture or the test closes it afterwards.
 */
#include "door/line/line_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <thread>

#include "door/testing/line_testing.h"

namespace {

class SocketLine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0); }
  void TearDown() override {
    for (const int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  int door_fd() const { return fds_[0]; }
  int caller_fd() const { return fds_[1]; }
  // Marks the descriptor as gone, so that TearDown does not close the same number a second time.
  void hang_up() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }

  int fds_[2] = {-1, -1};
};

TEST_F(SocketLine, PassesBytesBothWaysWithoutTelnet) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  // 0xff is the telnet command byte; with telnet off it has to cross single and unanswered in both
  // directions.
  send_text(*line, "hi\xff\r\n");
  expect_arrives(caller_fd(), "hi\xff\r\n");
  write_all(caller_fd(), "k\xff");
  ASSERT_EQ(wait_for_byte(*line), 1);
  EXPECT_EQ(receive_all(*line), "k\xff");
  EXPECT_TRUE(line->carrier());
}

TEST_F(SocketLine, TelnetNegotiatesFiltersAndDoubles) {
  auto line = socket_line::open(door_fd(), true);
  ASSERT_NE(line, nullptr);
  // The opening request goes out before any text, so it has to be read off first or it would stand
  // in front of the next expected bytes.
  expect_arrives(caller_fd(), telnet_codec::start_request());
  // The literal is split because "\xffb" would be read as one hex escape.
  send_text(*line,
            "a\xff"
            "b");
  expect_arrives(caller_fd(),
                 "a\xff\xff"
                 "b");
  // The length is given because the text holds a NUL. Traced: x passes, ff fd 18 (DO 0x18) is
  // removed, y passes, ff ff becomes one ff, CR NUL becomes CR, z passes. The refused option is
  // answered with ff fc 18, WONT 0x18.
  write_all(caller_fd(), std::string("x\xff\xfd\x18y\xff\xff\r\0z", 10));
  ASSERT_EQ(wait_for_byte(*line), 1);
  EXPECT_EQ(receive_all(*line), "xy\xff\rz");
  expect_arrives(caller_fd(), "\xff\xfc\x18");

  // From here on 0xff is no longer doubled, though the line stays open.
  line->set_telnet(false);
  send_text(*line, "\xff");
  expect_arrives(caller_fd(), "\xff");
}

TEST_F(SocketLine, TranslatesCp437WhenAsked) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  line->set_cp437_translation(true);
  // 0xc4 and 0xb0 each become a three-byte UTF-8 character, while ASCII and CR LF stay as they
  // are: 5 bytes in, 9 bytes out.
  send_text(*line,
            "\xc4\xb0"
            "A\r\n");
  expect_arrives(caller_fd(), "─░A\r\n");
}

TEST_F(SocketLine, InputDescriptorWakesForNewInputOnly) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  write_all(caller_fd(), "ab");
  ASSERT_TRUE(line_wakes(*line));
  ASSERT_EQ(wait_for_byte(*line), 1);
  EXPECT_FALSE(line_wakes(*line, 0)) << "bytes in the ring are bytes_waiting's to report";
  EXPECT_EQ(line->receive_byte(), 'a');
  EXPECT_EQ(line->bytes_waiting(), 1);
  EXPECT_EQ(line->receive_byte(), 'b');
  EXPECT_EQ(line->bytes_waiting(), 0);
  // The ring is empty again, so this shows that the earlier quiet did not switch the descriptor
  // off for good.
  write_all(caller_fd(), "c");
  EXPECT_TRUE(line_wakes(*line));
}

// A key wait reads the descriptor only after its poll said there is something to read.
TEST_F(SocketLine, BytesTakenInAreOnlyWhatAPumpReadAfterTheWait) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  write_all(caller_fd(), "k");
  ASSERT_TRUE(line_wakes(*line));
  EXPECT_EQ(line->bytes_taken_in(), 0) << "the byte is still on the descriptor";
  // Only the pump moves the byte off the descriptor; the wake before it left the count at 0.
  line->pump();
  EXPECT_EQ(line->bytes_taken_in(), 1);
  EXPECT_EQ(line->receive_byte(), 'k');
  EXPECT_EQ(line->bytes_taken_in(), 0);
  hang_up();
  ASSERT_TRUE(line_wakes(*line));
  line->pump();
  EXPECT_EQ(line->bytes_taken_in(), -1);
}

// A wait that keeps its own set watches the line's descriptors as the line's own set does.
TEST_F(SocketLine, WaitSourcesWakeForInputAndAreGoneWithTheCarrier) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  std::array<pollfd, 3> fds{};
  const std::size_t count = line->wait_sources(fds.data(), fds.size());
  ASSERT_GE(count, 1u);
  EXPECT_EQ(fds[0].fd, door_fd());
  EXPECT_EQ(::poll(fds.data(), count, 0), 0);
  write_all(caller_fd(), "k");
  // One ready descriptor is expected even if the line offers several; the 5000 ms pass only when
  // the test fails.
  EXPECT_EQ(::poll(fds.data(), count, 5000), 1);
  line->pump();
  EXPECT_EQ(line->receive_byte(), 'k');
  hang_up();
  // The pump has to read the end of file first, since that is what makes the line give up its
  // sources.
  line->pump();
  EXPECT_EQ(line->wait_sources(fds.data(), fds.size()), 0u)
      << "a vanished line would wake for ever";
}

TEST(SocketLineQueue, QueuedBytesWaitForTheFlushAndLeaveInOneWrite) {
  // Each write is one packet here, so the caller's reads count the door's writes.
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
  {
    // The inner scope destroys the line before its descriptor is closed below.
    auto line = socket_line::open(fds[0], false);
    ASSERT_NE(line, nullptr);
    for (const char c : std::string("screen")) ASSERT_EQ(line->send_byte(c), 0);
    line->pump();
    EXPECT_TRUE(nothing_arrived(fds[1]));
    EXPECT_FALSE(line_wakes(*line, 0)) << "a gathering queue does not wake waits";
    line->flush();
    char bytes[16];
    // All six letters of "screen" in one read mean one write; a write per byte would give 1 here.
    // MSG_DONTWAIT makes a missing packet fail instead of hang.
    EXPECT_EQ(::recv(fds[1], bytes, sizeof bytes, MSG_DONTWAIT), 6);
    EXPECT_TRUE(nothing_arrived(fds[1]));
    EXPECT_FALSE(line->has_queued_output());
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(SocketLineQueue, TakesBackOnlyWhatNoFlushLetGo) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
  {
    auto line = socket_line::open(fds[0], false);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->send_byte('a'), 0);
    // Taken after 'a', so taking back to it removes 'b' and 'c' and leaves 'a' to be flushed.
    const std::uint64_t mark = line->queue_mark();
    for (const char c : std::string("bc")) ASSERT_EQ(line->send_byte(c), 0);
    EXPECT_TRUE(line->take_back(mark));
    line->flush();
    expect_arrives(fds[1], "a");
    ASSERT_EQ(line->send_byte('d'), 0);
    line->flush();
    EXPECT_FALSE(line->take_back(mark)) << "'d' has left";
    expect_arrives(fds[1], "d");
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(SocketLine, EndOfFileLosesTheCarrier) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  hang_up();
  ASSERT_TRUE(line_wakes(*line));
  // No pump is called here: after the wake, asking for waiting bytes is enough to find the end of
  // file, reported as -1 rather than 0.
  EXPECT_EQ(line->bytes_waiting(), -1);
  EXPECT_FALSE(line->carrier());
  EXPECT_EQ(line->send_byte('x'), -1);
  EXPECT_EQ(line->drain(), -1);
  EXPECT_FALSE(line_wakes(*line, 0)) << "a lost line no longer wakes waits";
}

// Keys the program has not read yet leave the line quiet until more arrive, and a hang-up behind
// them still wakes a wait.
TEST_F(SocketLine, WaitingKeysLeaveTheLineQuietUntilMoreArriveOrTheCallerHangsUp) {
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  write_all(caller_fd(), "ab");
  ASSERT_EQ(wait_for_byte(*line), 1);
  EXPECT_FALSE(line_wakes(*line, 0));
  hang_up();
  ASSERT_TRUE(line_wakes(*line));
  line->pump();
  EXPECT_FALSE(line->carrier());
}

TEST_F(SocketLine, AFullReceiveRingKeepsNoWaitWaking) {
  auto full = socket_line::open(door_fd(), false);
  ASSERT_NE(full, nullptr);
  // Ten bytes beyond the ring size keep the socket readable after the ring has filled, which is
  // the state that could make a wait spin.
  write_all(caller_fd(), std::string(fd_line::receive_ring_size + 10, 'k'));
  ASSERT_EQ(wait_for_byte(*full), 1);
  full->pump();
  EXPECT_FALSE(line_wakes(*full, 0)) << "a full ring";
  EXPECT_EQ(full->receive_byte(), 'k');
  // One byte taken out makes room for one, and the rest already lies in the socket, so no waiting
  // time is needed.
  EXPECT_TRUE(line_wakes(*full, 0)) << "room again for what is left";
}

TEST_F(SocketLine, SenderWaitsAtTheThresholdAndResumes) {
  // A small kernel buffer fills quickly, so the line's own queue backs up and the sender has to
  // wait.
  const int small = 4096;
  ::setsockopt(door_fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  std::string sent;
  for (int i = 0; i < 200000; ++i) sent += static_cast<char>('a' + i % 26);
  std::string received;
  std::size_t most_queued = 0;
  // The caller must read while the door sends; with nobody reading, send_byte would stall once
  // both buffers were full.
  std::thread caller([&] { received = read_bytes(caller_fd(), sent.size()); });
  for (const char c : sent) {
    ASSERT_EQ(line->send_byte(static_cast<std::uint8_t>(c)), 0);
    most_queued = std::max(most_queued, line->queued_bytes());
  }
  // Drained before the join, because the reader waits for the full length and the tail may still
  // be queued.
  EXPECT_EQ(line->drain(), 0);
  caller.join();
  EXPECT_EQ(received, sent);
  EXPECT_LE(most_queued, connection::transmit_queue_size);
}

TEST_F(SocketLine, ACallerWhoTakesNothingTimesOutAtTheThreshold) {
  const int small = 4096;
  ::setsockopt(door_fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  auto line = socket_line::open(door_fd(), false);
  ASSERT_NE(line, nullptr);
  // Keeps the wait for a caller who never reads down to 50 ms.
  line->set_stall_limit_ms(50);
  std::size_t queued = 0;
  // Each time the queue reaches the high-water mark it is flushed. While the kernel still takes
  // bytes the queue shrinks and filling goes on; once it takes none, the queue stays at the mark
  // and the loop ends. The count of 1 << 22 only bounds a run that never gets there.
  for (int i = 0; i < 1 << 22 && queued < connection::transmit_high_water; ++i) {
    ASSERT_EQ(line->send_byte('x'), 0);
    if (line->queued_bytes() == connection::transmit_high_water) line->flush();
    queued = line->queued_bytes();
  }
  EXPECT_EQ(queued, connection::transmit_high_water);
  EXPECT_EQ(line->send_byte('x'), 1) << "waited at the threshold, nothing moved";
  EXPECT_EQ(line->queued_bytes(), 0u) << "the queue of a vanished caller is dropped";
  EXPECT_FALSE(line->carrier());
  // The timeout itself is reported once as 1; after that the line is lost and sending gives -1.
  EXPECT_EQ(line->send_byte('x'), -1);
}

// A connected pair of TCP sockets on the loopback: the door's end and the caller's.
struct tcp_pair {
  // Uses EXPECT throughout, as gtest's ASSERT macros cannot return from a constructor; each test
  // checks door before using it.
  tcp_pair() {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(server, 1), 0);
    // The address was bound with port 0, so the kernel chose a free port, which has to be read
    // back before connecting.
    EXPECT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    caller = ::socket(AF_INET, SOCK_STREAM, 0);
    // The listen backlog completes the connection before accept is called, so one thread can play
    // both sides.
    EXPECT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), length), 0);
    door = ::accept(server, nullptr, nullptr);
    ::close(server);
  }
  ~tcp_pair() {
    for (const int fd : {door, caller})
      if (fd >= 0) ::close(fd);
  }
  // A copy would close both descriptors twice.
  tcp_pair(const tcp_pair&) = delete;
  tcp_pair& operator=(const tcp_pair&) = delete;
  int door = -1;
  int caller = -1;
};

int socket_option(int fd, int level, int name) {
  // Starts at -1 so that a failed read does not pass for an option that is 0 or 1.
  int value = -1;
  socklen_t size = sizeof value;
  EXPECT_EQ(::getsockopt(fd, level, name, &value, &size), 0);
  return value;
}

TEST(SocketLineTcp, ConnectionResetLosesTheCarrier) {
  tcp_pair pair;
  ASSERT_GE(pair.door, 0);
  auto line = socket_line::open(pair.door, false);
  ASSERT_NE(line, nullptr);
  // Lingering for zero seconds makes close send a reset instead of an orderly end of stream.
  const linger abort_close{1, 0};
  ::setsockopt(pair.caller, SOL_SOCKET, SO_LINGER, &abort_close, sizeof abort_close);
  ::close(pair.caller);
  pair.caller = -1;
  ASSERT_TRUE(line_wakes(*line));
  EXPECT_EQ(line->bytes_waiting(), -1);
  EXPECT_FALSE(line->carrier());
}

TEST(SocketLineTcp, ASilentlyDeadPeerIsNoticedWithinAboutAMinute) {
  tcp_pair pair;
  ASSERT_GE(pair.door, 0);
  auto line = socket_line::open(pair.door, false);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(socket_option(pair.door, SOL_SOCKET, SO_KEEPALIVE), 1);
  const int idle = socket_option(pair.door, IPPROTO_TCP, TCP_KEEPIDLE);
  const int interval = socket_option(pair.door, IPPROTO_TCP, TCP_KEEPINTVL);
  const int probes = socket_option(pair.door, IPPROTO_TCP, TCP_KEEPCNT);
  EXPECT_GT(idle, 0);
  // A dead peer is noticed after the idle time plus all unanswered probes. Linux's defaults would
  // give 7200 + 75 * 9 = 7875 seconds, so the line has to set its own values.
  EXPECT_LE(idle + interval * probes, 75) << "seconds from the last byte to the lost carrier";
  // Keepalive covers an idle connection; output still awaiting acknowledgement needs this separate
  // limit, counted in milliseconds.
  const int unacknowledged = socket_option(pair.door, IPPROTO_TCP, TCP_USER_TIMEOUT);
  EXPECT_GT(unacknowledged, 0);
  EXPECT_LE(unacknowledged, 75000) << "milliseconds output may stay unacknowledged";

  // Closing the line puts the socket options back but keeps the descriptor open, which is why they
  // can still be read.
  line->close();
  EXPECT_EQ(socket_option(pair.door, SOL_SOCKET, SO_KEEPALIVE), 0) << "the BBS's own again";
  EXPECT_EQ(socket_option(pair.door, IPPROTO_TCP, TCP_USER_TIMEOUT), 0);
}

TEST(SocketLineOpen, RefusesWhatIsNotASocket) {
  int fds[2];
  // A pipe is a valid open descriptor, so the refusal can only come from its not being a socket.
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_EQ(socket_line::open(fds[0], false), nullptr);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
