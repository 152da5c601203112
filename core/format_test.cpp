/*
 * Pins the text of both formatters at the values where the suffix changes. The buffers hold seven
 * bytes: six columns and the terminator.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(format_count, fits_six_columns_with_k_and_m_suffixes) {
  const struct {
    long value;
    const char* text;
  } cases[] = {
      {0, "    0"},        {-42, "  -42"},      {99999, "99999"},
      {100000, " 100K"},   {999999, " 999K"},   {9999999, "9999K"},
      {10000000, "  10M"}, {12345678, "  12M"}, {2147483647, "2147M"},
  };
  for (const auto& c : cases) {
    char buffer[7];
    EXPECT_EQ(std::string(format_count(c.value, buffer, sizeof buffer)), c.text) << c.value;
  }
}

TEST(format_amount, rounds_down_first_then_fits_six_columns) {
  // Flooring turns -0.5 into -1, and 9999999.0 gives 9999.999 thousands, which prints as 10000K
  // and still fits.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "    0"},       {99999.99, "99999"},   {100000.0, " 100K"},   {123456.7, " 123K"},
      {9999499.0, "9999K"}, {9999999.0, "10000K"}, {12345678.9, "  12M"}, {-0.5, "   -1"},
  };
  for (const auto& c : cases) {
    char buffer[7];
    EXPECT_EQ(std::string(format_amount(c.value, buffer, sizeof buffer)), c.text) << c.value;
  }
}

TEST(format_amount, never_writes_past_the_buffer) {
  char buffer[7] = {};
  // The full text would be 1000000M; snprintf cuts it to six characters.
  EXPECT_EQ(std::string(format_amount(1e12, buffer, sizeof buffer)), "100000");
}

}  // namespace
