/*
 * Compares whole padded strings, so the column widths are checked together with the reduction.
 */
#include "core/ratio_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 60:84 loses 2, 2 and 3 to become 5:7, while 26:39 stays, since its common factor 13 is not
// tried.
TEST(ratio_text, reduces_by_division_and_small_primes_only) {
  const struct {
    int kills;
    int deaths;
    const char* text;
  } cases[] = {
      {6, 3, "  2:1  "},   {3, 6, "  1:2  "}, {4, 6, "  2:3  "},     {0, 5, "  0:5  "},
      {7, 0, "  7:0  "},   {0, 0, "  0:0  "}, {26, 39, " 26:39 "},   {60, 84, "  5:7  "},
      {120, 1, "120:1  "}, {5, 5, "  1:1  "}, {1234, 1, "1234:1  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ratio_text(c.kills, c.deaths), c.text) << c.kills << ":" << c.deaths;
  }
}

}  // namespace
