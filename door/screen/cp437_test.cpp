/*
 * Checks that ASCII gives nullptr and that sample bytes from 0x80 to 0xff, box-drawing characters
 * among them, give their UTF-8 text.
 */
#include "door/screen/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(cp437, UpperHalfBecomesItsUnicodeGlyphs) {
  EXPECT_EQ(cp437_to_utf8('A'), nullptr);
  EXPECT_STREQ(cp437_to_utf8(0x80), "\u00c7");
  EXPECT_STREQ(cp437_to_utf8(0xb3), "\u2502");
  EXPECT_STREQ(cp437_to_utf8(0xc4), "\u2500");
  EXPECT_STREQ(cp437_to_utf8(0xcd), "\u2550");
  EXPECT_STREQ(cp437_to_utf8(0xdb), "\u2588");
  EXPECT_STREQ(cp437_to_utf8(0xff), "\u00a0");
}

}  // namespace
