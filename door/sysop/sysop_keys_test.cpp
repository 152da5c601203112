/*
 * Checks what the sysop's keys do to the session's state, with and without a caller online. Each
 * test calls handle_sysop_key directly and compares its result, the caller's end time or the snoop
 * flag. The times are compared with the value read at the start, so the fixture's own times do not
 * matter.
 */
#include "door/sysop/sysop_keys.h"

#include <gtest/gtest.h>

#include "door/screen/console_keys.h"
#include "door/testing/session_fixture.h"

namespace {

using sysop_keys_test = session_fixture;

TEST_F(sysop_keys_test, InLocalModeFunctionKeysDoNothing) {
  // With nobody online the handler returns before its switch, so neither times nor flags may
  // change.
  state().online = 0;
  const std::int32_t end = state().end_time;
  for (const int key : {console::key_f4, console::key_f6, console::key_f9, console::key_right,
                        console::key_left, console::key_alt_f1}) {
    EXPECT_EQ(handle_sysop_key(key), 0) << key;
  }
  EXPECT_EQ(state().end_time, end);
  EXPECT_EQ(state().snoop, '1');
  // The top bit is removed: 0xe1 becomes 0x61, which is 'a'.
  EXPECT_EQ(handle_sysop_key('a' | 0x80), 'a');
}

TEST_F(sysop_keys_test, ArrowsMoveTheCallersEndByAMinuteAndCharactersPassThrough) {
  const std::int32_t end = state().end_time;
  EXPECT_EQ(handle_sysop_key(console::key_right), 0);
  EXPECT_EQ(handle_sysop_key(console::key_right), 0);
  EXPECT_EQ(state().end_time, end + 120);
  EXPECT_EQ(handle_sysop_key(console::key_left), 0);
  // Two minutes added and one taken away leave 60 seconds.
  EXPECT_EQ(state().end_time, end + 60);
  EXPECT_EQ(handle_sysop_key('q'), 'q');
  // The messages are the sysop's own.
  EXPECT_EQ(line.sent().find("User time"), std::string::npos);
}

TEST_F(sysop_keys_test, F9TogglesTheSnoop) {
  EXPECT_EQ(handle_sysop_key(console::key_f9), 0);
  EXPECT_EQ(state().snoop, '0');
  EXPECT_EQ(handle_sysop_key(console::key_f9), 0);
  EXPECT_EQ(state().snoop, '1');
}

}  // namespace
