/*
 * Checks cp437_to_utf8 on chosen bytes of both halves, then the UTF-8 form of every upper byte.
 */
#include "cp437.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Cp437, TranslatesTheUpperHalfAndKeepsAscii) {
  struct {
    unsigned char byte;
    const char* text;
  } const cases[] = {
      {0x80, "Ç"}, {0xb0, "░"}, {0xb3, "│"},      {0xc4, "─"}, {0xcd, "═"},    {0xdb, "█"},
      {0xe1, "ß"}, {0xfe, "■"}, {0xff, "\u00a0"}, {'A', "A"},  {0x1b, "\x1b"}, {'\r', "\r"},
  };
  for (const auto& c : cases) EXPECT_STREQ(cp437_to_utf8(c.byte), c.text) << int{c.byte};
  EXPECT_STREQ(cp437_to_utf8(0), "");
}

TEST(Cp437, EveryUpperByteIsOneWellFormedCharacter) {
  for (int c = 128; c < 256; ++c) {
    const char* text = cp437_to_utf8(static_cast<unsigned char>(c));
    const auto lead = static_cast<unsigned char>(text[0]);
    // A lead byte from 0xe0 up opens a three-byte character, a lower one a two-byte character; the
    // table holds none that needs four.
    const std::size_t expected = lead >= 0xe0 ? 3 : 2;
    EXPECT_EQ(std::strlen(text), expected) << c;
    // Continuation bytes carry 10 in their top two bits.
    for (std::size_t i = 1; i < expected; ++i)
      EXPECT_EQ(static_cast<unsigned char>(text[i]) & 0xc0, 0x80) << c;
  }
}
