#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "door/line/line_fd.h"

// Up to count bytes from the test's far end of a line, fewer when none arrive for
// timeout_ms (a bound for the test, not a timing check).
inline std::string read_bytes(int fd, std::size_t count, int timeout_ms = 5000) {
  std::string bytes;
  pollfd p{fd, POLLIN, 0};
  while (bytes.size() < count && ::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN) != 0) {
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Nothing is waiting at the far end now.
inline bool nothing_arrived(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

// The far end gets exactly these bytes.
inline void expect_arrives(int fd, std::string_view expected) {
  EXPECT_EQ(read_bytes(fd, expected.size()), expected);
  EXPECT_TRUE(nothing_arrived(fd));
}

inline void write_all(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Waits on the line's input descriptor as a key wait does; false when it never woke.
inline bool line_wakes(const connection& line, int timeout_ms = 5000) {
  pollfd p{line.input_fd(), POLLIN, 0};
  return ::poll(&p, 1, timeout_ms) == 1;
}

// Waits until a received byte is waiting (or the line reports a loss): bytes_waiting's result.
inline int wait_for_byte(connection& line) {
  for (int tries = 0; tries < 50; ++tries) {
    const int waiting = line.bytes_waiting();
    if (waiting != 0) return waiting;
    line_wakes(line, 100);
  }
  return 0;
}

// The received bytes until none is waiting.
inline std::string receive_all(connection& line) {
  std::string keys;
  while (line.bytes_waiting() == 1) keys += static_cast<char>(line.receive_byte());
  return keys;
}

// Queues text and flushes it, as the door does before it waits.
inline void send_text(connection& line, const std::string& text) {
  for (const char c : text) ASSERT_EQ(line.send_byte(static_cast<std::uint8_t>(c)), 0);
  line.flush();
}
