/*
 * Runs byte sequences through telnet_codec and compares both results: the data left for the game
 * and the answers meant for the caller. A table covers a codec whose opening request counts as
 * sent, and separate tests cover one without it and the request itself. The codec remembers its
 * state between bytes and between calls, so the order of the input matters.
 */
#include "door/line/telnet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "door/testing/drop_files_testing.h"

namespace {

using namespace std::string_literals;

// Feeds bytes through a codec: the data bytes for the game and the replies.
std::pair<std::string, std::string> feed(telnet_codec& codec, const std::string& bytes) {
  std::string data;
  std::string replies;
  for (const char c : bytes) {
    // -1 marks a byte that belonged to a command; 0 is data, so the test below must be >= 0.
    const int value = codec.receive(static_cast<std::uint8_t>(c), replies);
    if (value >= 0) data += static_cast<char>(value);
  }
  return {data, replies};
}

struct telnet_case {
  const char* what;
  std::string input;
  std::string data;
  std::string replies;
};

void PrintTo(const telnet_case& c, std::ostream* out) { *out << c.what; }

// After 0xff, fb is WILL, fc WONT, fd DO and fe DONT. Only a change of state is answered: of two
// WONT 0 in a row, the first gets DONT 0 and the second nothing.
const telnet_case telnet_cases[] = {
    {"plain text", "abc", "abc", ""},
    {"doubled iac is one 0xff",
     "a\xff\xff"
     "b",
     "a\xff"
     "b",
     ""},
    {"cr nul is cr", "x\r\0y"s, "x\ry", ""},
    {"cr lf is cr", "x\r\ny", "x\ry", ""},
    {"cr cr stays", "\r\r", "\r\r", ""},
    {"two-byte commands vanish",
     "a\xff\xf1"
     "b\xff\xf9",
     "ab", ""},
    {"subnegotiation vanishes",
     "a\xff\xfa\x18\x00"
     "ANSI\xff\xff\xff\xf0"
     "b"s,
     "ab", ""},
    {"agreement to our requests is not answered", "\xff\xfd\x01\xff\xfd\x03\xff\xfb\x00"s, "", ""},
    {"unknown option refused", "\xff\xfd\x18\xff\xfb\x1f", "", "\xff\xfc\x18\xff\xfe\x1f"},
    {"caller offers sga", "\xff\xfb\x03", "", "\xff\xfd\x03"},
    {"caller refuses binary", "\xff\xfc\x00\xff\xfc\x00"s, "", "\xff\xfe\x00"s},
    {"caller stops our echo", "\xff\xfe\x01\xff\xfd\x01", "", "\xff\xfc\x01\xff\xfb\x01"},
};

class Telnet : public ::testing::TestWithParam<telnet_case> {};

TEST_P(Telnet, FiltersTheCallersStream) {
  telnet_codec codec(true);
  const auto [data, replies] = feed(codec, GetParam().input);
  EXPECT_EQ(data, GetParam().data);
  EXPECT_EQ(replies, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Telnet, ::testing::ValuesIn(telnet_cases), case_name);

TEST(Telnet, WithoutNegotiationTheCallersRequestsAreAccepted) {
  telnet_codec codec(false);
  EXPECT_EQ(feed(codec, "\xff\xfd\x01").second, "\xff\xfb\x01");
  // The first DO 1 switched the option on in this same codec, so repeating it changes nothing.
  EXPECT_EQ(feed(codec, "\xff\xfd\x01").second, "") << "no answer to the state it is in";
}

TEST(Telnet, AsksForBinaryCharacterMode) {
  // The length is needed because option 0 is a NUL, which would end the text after 8 bytes.
  EXPECT_EQ(telnet_codec::start_request(),
            std::string_view("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 12));
}

}  // namespace
