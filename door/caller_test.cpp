#include "door/caller.h"

#include <gtest/gtest.h>

#include "door/input/key_wait.h"
#include "door/screen/output.h"
#include "door/testing/session_fixture.h"

namespace {

class caller_test : public session_fixture {};

// A receiver's closing bytes, held by the line or arriving just after the sender ended, are
// not taken as keys; what the caller types once the line has been quiet is.
TEST_F(caller_test, BytesTheReceiverSendsAfterATransferAreNotKeys) {
  const std::int64_t start = time.clock.monotonic_ms();
  line.type(
      "**\x18"
      "B0800000000022d\r\x8a");
  time.clock.at(300, [this] { line.type("OO"); });
  return_caller_line();
  EXPECT_TRUE(line.typed_all());
  EXPECT_EQ(time.clock.monotonic_ms() - start, 800) << "quiet for half a second after the last";
  line.type("k");
  EXPECT_EQ(raw_key_wait(), 'k');
}

TEST_F(caller_test, TheScreenSoFarLeavesBeforeTheLineIsLent) {
  door_printf("Sending...\x1b[2J");
  move_cursor(0, 5);
  int in_fd = -1;
  int out_fd = -1;
  lend_caller_line(in_fd, out_fd);
  EXPECT_EQ(line.sent(), "\x1b[2J\x1b[6;1H")
      << "the clear and the placement held for the next byte";
  EXPECT_EQ(line.flushed(), line.sent().size());
}

TEST_F(caller_test, AHangUpAfterATransferEndsTheWaitAtOnce) {
  const std::int64_t start = time.clock.monotonic_ms();
  line.type("**");
  line.drop_carrier();
  return_caller_line();
  EXPECT_EQ(time.clock.monotonic_ms(), start);
}

}  // namespace
