#include "door/input/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "door/screen/console_keys.h"

namespace {

struct decode_case {
  std::string bytes;
  bool more_may_come;
  int key;
  std::size_t used;
};

void PrintTo(const decode_case& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.bytes) << (c.more_may_come ? ", more may come" : "");
}

class decode_key_test : public ::testing::TestWithParam<decode_case> {};

TEST_P(decode_key_test, TurnsTerminalBytesIntoKeys) {
  const decode_case c = GetParam();
  std::size_t used = 99;
  const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
  EXPECT_EQ(decode_key(bytes, c.bytes.size(), c.more_may_come, &used), c.key);
  EXPECT_EQ(used, c.used);
}

INSTANTIATE_TEST_SUITE_P(
    sequences, decode_key_test,
    ::testing::Values(
        // Plain bytes, one at a time; the terminal's Backspace (DEL) is backspace.
        decode_case{"ab", true, 'a', 1}, decode_case{"\x7f", true, 8, 1},
        decode_case{"\r", true, '\r', 1},
        // A lone ESC waits for more, and is ESC once nothing more comes.
        decode_case{"\x1b", true, -1, 0}, decode_case{"\x1b", false, 27, 1},
        decode_case{"\x1b\x1b", false, 27, 1},
        // Function keys as xterm, the VT220 and the Linux console send them.
        decode_case{"\x1bOS", true, console::key_f4, 3},
        decode_case{"\x1b[14~", true, console::key_f4, 5},
        decode_case{"\x1b[[D", true, console::key_f4, 4},
        decode_case{"\x1b[17~", true, console::key_f6, 5},
        decode_case{"\x1b[20~x", true, console::key_f9, 5},
        decode_case{"\x1b[21~", true, console::key_f10, 5},
        decode_case{"\x1b[1;3P", true, console::key_alt_f1, 6},
        decode_case{"\x1b[11;3~", true, console::key_alt_f1, 7},
        decode_case{"\x1b\x1bOP", true, console::key_alt_f1, 4},
        decode_case{"\x1b[C", true, console::key_right, 3},
        decode_case{"\x1bOD", true, console::key_left, 3},
        // Keys without a character, and the keypad in application mode.
        decode_case{"\x1b[5~", true, 0, 4}, decode_case{"\x1b[1;5C", true, 0, 6},
        decode_case{"\x1bx", true, 0, 2}, decode_case{"\x1bOx", true, '8', 3},
        decode_case{"\x1bOM", true, '\r', 3},
        // Unfinished sequences wait while more may come, then are dropped.
        decode_case{"\x1b[2", true, -1, 0}, decode_case{"\x1b[2", false, 0, 3},
        decode_case{"\x1bO", true, -1, 0}, decode_case{"\x1b\x1b[", true, -1, 0},
        decode_case{std::string("\x1b[") + std::string(20, '1'), true, 0, 22}));

}  // namespace
