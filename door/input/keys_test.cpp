/*
 * Tests the key functions that the door's screens call, on the same fake line and simulated clock
 * as the raw wait. Guards that end the door run in death tests, whose child process leaves its
 * trace in a log file that the parent reads back. The other tests count what the line sent,
 * flushed and drained and how long the clock slept, which shows both the result and the order of
 * output and waiting. Handlers are plain functions, so what they record goes into globals that a
 * test resets before use.
 */
#include "door/input/keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "door/input/input_line.h"
#include "door/input/key_wait.h"
#include "door/screen/console_keys.h"
#include "door/testing/session_fixture.h"

namespace {

class keys_test : public session_fixture {};

// A file that can't be opened gives an empty string, so the searches in it fail and the test does
// not stop here.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The door ends in a child process; what the guard left in the error log is read back.
class guard_exit_test : public session_fixture {
 protected:
  // Points the session's error log at this test's own file and removes any leftover, so that a
  // message found later comes from this run.
  guard_exit_test() {
    std::snprintf(state().error_log_name, sizeof state().error_log_name, "%s", log_path.c_str());
    std::remove(log_path.c_str());
  }
  ~guard_exit_test() override { std::remove(log_path.c_str()); }

  // Runs in the child process, whose memory the test can't see, so the call is noted in the error
  // log. Appending keeps it in order with the message that fatal_error writes there.
  static void note_code(std::int16_t code) {
    if (std::FILE* log = std::fopen(door_state_of_process().error_log_name, "a")) {
      std::fprintf(log, "handler %d\n", code);
      std::fclose(log);
    }
  }

  // The process id keeps test processes that run at the same time from sharing a log.
  const std::string log_path =
      ::testing::TempDir() + "keys_guard_error_" + std::to_string(getpid()) + ".log";
};

TEST_F(guard_exit_test, LostCarrierEndsTheDoor) {
  line.drop_carrier();
  EXPECT_EXIT(get_key(), ::testing::ExitedWithCode(0), "");
  EXPECT_THAT(read_file(log_path), ::testing::HasSubstr("Error: Loss of carrier."));
}

TEST_F(guard_exit_test, ThreeMinutesWithoutAKeyEndTheDoor) {
  EXPECT_EXIT(get_key(), ::testing::ExitedWithCode(0), "");
  EXPECT_THAT(read_file(log_path), ::testing::HasSubstr("Error: No keyboard activity."));
}

TEST_F(guard_exit_test, UsedUpTimeCallsTheHandlerThenEndsTheDoor) {
  set_time_warning_handler(note_code);
  // With 60 seconds left a pending warning would be due at once and call the handler first. With
  // it off, the end comes after 61 seconds, well before the inactivity limit.
  state().warning_pending = false;
  state().end_time = seconds_since_midnight() + 60;
  EXPECT_EXIT(get_key(), ::testing::ExitedWithCode(0), "");
  const std::string log = read_file(log_path);
  EXPECT_THAT(log, ::testing::HasSubstr("handler -4"));
  // The handler must have its turn before the door ends, so its note has to stand earlier in the
  // log.
  EXPECT_LT(log.find("handler -4"), log.find("Error: Game connect time exhausted."));
}

TEST_F(guard_exit_test, PollKeyKeepsTheCarrierGuard) {
  line.drop_carrier();
  EXPECT_EXIT(poll_key(), ::testing::ExitedWithCode(0), "");
  EXPECT_THAT(read_file(log_path), ::testing::HasSubstr("Error: Loss of carrier."));
}

std::int16_t warning_codes[4];
int warning_calls = 0;
void record_warning(std::int16_t code) {
  // The count goes on past the array's four places, so surplus calls are still noticed but not
  // stored out of bounds.
  if (warning_calls < 4) warning_codes[warning_calls] = code;
  ++warning_calls;
}

TEST_F(keys_test, FiveMinuteWarningCallsTheHandlerAndRingsThreeBellsASecondApartOnce) {
  warning_calls = 0;
  set_time_warning_handler(record_warning);
  // 299 seconds left is just under the 300-second lead, so the warning is due on the first pass.
  // raw_key_wait runs the guards before it looks for keys, so the bells come before the 'a'
  // already typed.
  state().end_time = seconds_since_midnight() + 299;
  line.type("a");
  EXPECT_EQ(get_key(), 'a');
  EXPECT_EQ(warning_calls, 1);
  EXPECT_EQ(warning_codes[0], guard_time_warning);
  EXPECT_EQ(line.take_sent(), "\a\a\a");
  // Each bell is followed by door_delay(1), which drains the line once and sleeps a second: three
  // drains and 3000 ms.
  EXPECT_EQ(line.drains(), 3);
  EXPECT_EQ(time.clock.slept_ms(), 3000);

  // A second key shows that the warning was used up: no further call and no more bells.
  line.type("b");
  EXPECT_EQ(get_key(), 'b');
  EXPECT_EQ(warning_calls, 1);
  EXPECT_EQ(line.sent(), "");
}

TEST_F(keys_test, PollKeyNeverWaitsAndTellsWhichSideHasAKey) {
  EXPECT_EQ(poll_key(), 0);
  line.type("z");
  EXPECT_EQ(poll_key(), 2);
  EXPECT_EQ(poll_key(), 2);  // it does not read the key
  EXPECT_EQ(time.clock.waits(), 0);
  EXPECT_EQ(get_key(), 'z');
}

// A byte that carries no key (the NUL of a telnet Enter, a NUL alone) is no waiting key: the
// read that would follow would block until the next real one.
TEST_F(keys_test, PollKeyReportsNoKeyForBytesThatCarryNone) {
  // The key is '\r'; the NUL after it stays behind and must not make the next poll_key answer 2.
  line.type(std::string("\r\0", 2));
  EXPECT_EQ(poll_key(), 2);
  EXPECT_EQ(get_key(), '\r');
  EXPECT_EQ(poll_key(), 0);
  line.type(std::string("\0", 1));
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(time.clock.waits(), 0);
  // The NUL was taken and dropped, not left in the line to be looked at again.
  EXPECT_TRUE(line.typed_all());
}

TEST_F(keys_test, PollKeyGivesTheWarning) {
  warning_calls = 0;
  set_time_warning_handler(record_warning);
  state().end_time = seconds_since_midnight() + 100;
  // The guard runs inside poll_key, bells and their delays included, and the answer is still 0
  // because no key was typed.
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(warning_calls, 1);
  EXPECT_EQ(line.sent(), "\a\a\a");
}

TEST_F(keys_test, OutputGathersUntilTheDoorWaitsAndEveryEchoLeavesBeforeTheNextKey) {
  door_printf("a listing line\r\n");
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(line.flushed(), 0u) << "looking for a key is no wait";
  line.type("Kirk\r");
  char name[10];
  input_line(name, 9, true, "", true);
  EXPECT_EQ(line.sent(), "a listing line\r\nKirk\r");
  // "Kirk\r" is five bytes, so five reads, each with no output left unflushed: every echo went out
  // before the next byte was read.
  EXPECT_EQ(line.unflushed_at_reads(), std::vector<std::size_t>(5, 0));

  door_printf("Stand by");
  door_delay(1);
  EXPECT_EQ(line.flushed(), line.sent().size());
  door_printf("...");
  // No key comes, yet the output must leave at the start of the wait and not at its end.
  wait_for_key(100);
  EXPECT_EQ(line.flushed(), line.sent().size());
}

TEST_F(keys_test, WaitForKeyBlocksUntilAKeyOrTheTimeout) {
  time.clock.at(5'000, [this] { line.type("q"); });
  EXPECT_EQ(wait_for_key(60'000), 2);
  // The key ends the wait after 5 of its 60 seconds. The second wait runs its full 250 ms, which
  // brings the total to 5250.
  EXPECT_EQ(time.clock.slept_ms(), 5'000);
  EXPECT_EQ(get_key(), 'q');

  EXPECT_EQ(wait_for_key(250), 0);
  EXPECT_EQ(time.clock.slept_ms(), 5'250);
  EXPECT_LE(time.clock.waits(), 3);
}

// all_read says whether the line has nothing typed left, which shows that get_key_from stops at
// the first key it accepts.
struct key_from_case {
  const char* allowed;
  bool echo;
  const char* typed;
  int key;
  const char* echoed;
  bool all_read;
};

void PrintTo(const key_from_case& c, std::ostream* out) {
  *out << "typed " << ::testing::PrintToString(std::string(c.typed)) << " from "
       << ::testing::PrintToString(std::string(c.allowed));
}

class key_from_test : public session_fixture,
                      public ::testing::WithParamInterface<key_from_case> {};

TEST_P(key_from_test, WaitsForAnAllowedKeyInUpperCase) {
  const key_from_case c = GetParam();
  line.type(c.typed);
  EXPECT_EQ(get_key_from(c.allowed, c.echo), c.key);
  EXPECT_EQ(line.sent(), c.echoed);
  EXPECT_EQ(line.typed_all(), c.all_read);
}

// In the first row 'x' is refused without an echo and 'y' is taken as 'Y'. An empty list takes 'q'
// and leaves '!' unread, so all_read is false there.
INSTANTIATE_TEST_SUITE_P(keys, key_from_test,
                         ::testing::Values(key_from_case{"YN", true, "xy", 'Y', "Y\r\n", true},
                                           key_from_case{"YN", false, "n", 'N', "", true},
                                           key_from_case{"", false, "q!", 'Q', "", false},
                                           key_from_case{"\r", false, "a\r", '\r', "", true},
                                           key_from_case{"123", true, "x2z", '2', "2\r\n", false}));

TEST_F(keys_test, CheckPauseReadsAWaitingKeyAndHoldsOnCtrlSUntilCtrlQ) {
  EXPECT_EQ(check_pause(), 0);
  EXPECT_EQ(time.clock.waits(), 0);

  line.type("a");
  EXPECT_EQ(check_pause(), 'a');

  // Ctrl-S starts the hold, and 'x' and 'y' are swallowed by it. Ctrl-Q arrives 30 seconds later,
  // within the inactivity limit, and is itself the result.
  line.type("\x13xy");
  time.clock.at(30'000, [this] { line.type("\x11z"); });
  EXPECT_EQ(check_pause(), '\x11');
  EXPECT_FALSE(line.typed_all());  // the key after Ctrl-Q is left for later
  EXPECT_EQ(get_key(), 'z');
}

TEST_F(keys_test, CaseChangesTouchOnlyLetters) {
  EXPECT_EQ(to_upper('a'), 'A');
  EXPECT_EQ(to_upper('z'), 'Z');
  EXPECT_EQ(to_upper('A'), 'A');
  // '{' and '`' are the neighbours of 'z' and 'a', as '[' and '@' below are of 'Z' and 'A'; a
  // range one too wide would change them.
  EXPECT_EQ(to_upper('{'), '{');
  EXPECT_EQ(to_upper('`'), '`');
  EXPECT_EQ(to_lower('Z'), 'z');
  EXPECT_EQ(to_lower('@'), '@');
  EXPECT_EQ(to_lower('['), '[');
  char text[] = "Star lounge 7!";
  // Compares the pointers: the text is changed in place and the same buffer returned.
  EXPECT_EQ(upper_string(text), text);
  EXPECT_STREQ(text, "STAR LOUNGE 7!");
}

TEST_F(keys_test, DoorDelayDrainsTheLineFirstThenWaitsTheSeconds) {
  EXPECT_EQ(door_delay(3), 0);
  EXPECT_EQ(line.drains(), 1);
  EXPECT_EQ(time.clock.slept_ms(), 3000);

  // Offline there is no line to drain, so the count stays at 1, but the second is still waited.
  state().online = 0;
  door_delay(1);
  EXPECT_EQ(line.drains(), 1);
  EXPECT_EQ(time.clock.slept_ms(), 4000);
}

// Nobody is left to wait for once the caller has hung up: the pause of a fatal error or a
// page ends at once, so the door saves the player and ends within moments.
TEST_F(keys_test, DoorDelayEndsWhenTheCallerHangsUp) {
  time.clock.at(1200, [this] { line.drop_carrier(); });
  EXPECT_EQ(door_delay(5), 0);
  // The sleep ends at the hang-up, 1200 ms into the 5000.
  EXPECT_EQ(time.clock.slept_ms(), 1200);
  door_delay(3);
  EXPECT_EQ(time.clock.slept_ms(), 1200) << "a delay after the hang-up does not wait at all";
}

// -1 means the handler was not called; the loop below sets it again before each row.
int handled_key = -1;
int sysop_keys(int key) {
  handled_key = key;
  return key == console::key_f9 ? 0 : key;
}

TEST_F(keys_test, LocalKeysGoThroughTheSysopHandlerOnlyWhileACallerIsOnline) {
  struct row {
    bool online;
    bool handler;
    int key;
    int result;
    int handled;
  };
  // 0xe1 without a handler loses its top bit and becomes 'a'. The last two rows have a handler but
  // no caller, so it must stay uncalled.
  const row rows[] = {
      {true, true, console::key_f9, 0, console::key_f9},
      {true, true, 'a', 'a', 'a'},
      {true, false, console::key_f9, 0, -1},
      {true, false, 0xe1, 'a', -1},
      {false, true, console::key_left, 0, -1},
      {false, true, 'q', 'q', -1},
  };
  for (const row& r : rows) {
    state().online = r.online ? 1 : 0;
    set_sysop_key_handler(r.handler ? sysop_keys : nullptr);
    handled_key = -1;
    EXPECT_EQ(local_key_result(r.key), r.result) << r.key;
    EXPECT_EQ(handled_key, r.handled) << r.key;
  }
}

}  // namespace
