#include "door/input/caller_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct bytes_case {
  std::string bytes;
  bool utf8_line;
  std::vector<int> keys;
  bool partial = false;  // a sequence is still waiting for its rest
};

void PrintTo(const bytes_case& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.bytes) << (c.utf8_line ? " on a UTF-8 line" : "");
}

class caller_keys_test : public ::testing::TestWithParam<bytes_case> {};

TEST_P(caller_keys_test, TurnsTheCallersBytesIntoKeys) {
  const bytes_case& c = GetParam();
  caller_key_decoder decoder;
  decoder.set_utf8_line(c.utf8_line);
  for (const char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte));
  std::vector<int> keys;
  while (decoder.has_key()) keys.push_back(decoder.take_key());
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(decoder.partial(), c.partial);
}

INSTANTIATE_TEST_SUITE_P(
    bytes, caller_keys_test,
    ::testing::Values(
        // Enter as terminals send it: CR, CR LF, CR NUL (telnet), a lone LF; two Enters stay two.
        bytes_case{"a\r", false, {'a', '\r'}}, bytes_case{"\r\nb", false, {'\r', 'b'}},
        bytes_case{std::string("\r\0b", 3), false, {'\r', 'b'}}, bytes_case{"\n", false, {'\n'}},
        bytes_case{"\r\r\n", false, {'\r', '\r'}}, bytes_case{"\n\n", false, {'\n', '\n'}},
        bytes_case{"\r\n\n", false, {'\r', '\n'}},
        // NUL alone is nothing; DEL is Backspace.
        bytes_case{std::string("\0x", 2), false, {'x'}}, bytes_case{"x\x7f", false, {'x', 8}},
        // UTF-8 becomes the IBM PC character, on any line; one the set lacks goes whole.
        bytes_case{"caf\xc3\xa9", false, {'c', 'a', 'f', 0x82}},
        bytes_case{"\xe2\x96\x91\xc2\xa0", true, {0xb0, 0xff}},
        bytes_case{"a\xe2\x82\xac"
                   "b",
                   false,
                   {'a', 'b'}},
        bytes_case{"\xf0\x9f\x9a\x80!", true, {'!'}},
        // Bytes that are no sequence keep seven bits, or go on a UTF-8 line.
        bytes_case{"\xe9t\xe9x", false, {'i', 't', 'i', 'x'}},
        bytes_case{"\xc3(", false, {'C', '('}}, bytes_case{"\xc3(", true, {'('}},
        bytes_case{"\xe0\x80\x80", false, {'`'}}, bytes_case{"\xed\xa0\x80", true, {}},
        // A sequence cut short waits for its rest.
        bytes_case{"ab\xc3", false, {'a', 'b'}, true}));

TEST(caller_keys, ASequenceWhoseRestNeverComesCountsAsItStands) {
  caller_key_decoder seven_bit;
  seven_bit.feed(0xc3);
  seven_bit.give_up();
  EXPECT_EQ(seven_bit.take_key(), 'C');
  EXPECT_FALSE(seven_bit.partial());
  caller_key_decoder utf8;
  utf8.set_utf8_line(true);
  utf8.feed(0xc3);
  utf8.give_up();
  EXPECT_FALSE(utf8.has_key());
}

}  // namespace
