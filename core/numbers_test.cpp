/*
 * Pins down the two number readers and the word test with tables of input and expected result. The
 * rows gather at the edges: overflow, missing digits, trailing text and forms that strtod alone
 * would accept. Each failure prints its input, which tells the row.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// 4294967386 is 2^32 + 90, so a reader that wrapped to 32 bits would give 90 instead of the limit.
TEST(numbers, whole_numbers_come_from_leading_digits_and_saturate) {
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  const struct {
    const char* word;
    std::int32_t whole;
  } cases[] = {{"90", 90},
               {"4294967386", most},
               {"-4294967386", least},
               {"abc", 0},
               {"12abc", 12},
               {"-5", -5},
               {"2147483647", most},
               {"", 0},
               {"0x10", 0},
               {"  7", 7}};
  for (const auto& c : cases) EXPECT_EQ(read_whole(c.word), c.whole) << c.word;
}

TEST(numbers, amounts_are_plain_decimal_and_zero_is_never_negative) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"2.5", 2.5},  {"x", 0.0},     {"nan", 0.0},    {"inf", 0.0},      {"-INF", 0.0},
               {"0x10", 0.0}, {"1e999", 1.0}, {"12abc", 12.0}, {" -3.25", -3.25}, {".5", 0.5},
               {"+7.", 7.0},  {"-", 0.0},     {"-.", 0.0},     {"1.2.3", 1.2}};
  for (const auto& c : cases) EXPECT_EQ(read_decimal(c.text), c.value) << c.text;
  // -0.0 compares equal to 0.0, so the table above could not catch a negative zero; the sign bit
  // has to be looked at.
  for (const char* zero : {"-0", "-0.0", "-.0"}) {
    EXPECT_FALSE(std::signbit(read_decimal(zero))) << zero;
  }
}

TEST(numbers, only_a_or_all_alone_means_everything) {
  const struct {
    const char* word;
    bool all;
  } cases[] = {{"A", true},      {"a", true},   {"ALL", true},   {"aLl", true}, {"abc", false},
               {"apple", false}, {"AL", false}, {"ALLX", false}, {"", false},   {"5", false}};
  for (const auto& c : cases) EXPECT_EQ(is_all_word(c.word), c.all) << c.word;
}

}  // namespace
