/*
 * Feeds scripted keystrokes to the amount and count prompts and checks the value each returns, and
 * in one test also the exact bytes sent to the terminal. A case types its whole input up front,
 * and a refused answer makes the prompt read the next line of that input. Requiring typed_all
 * afterwards therefore checks the number of rounds as well as the answer.
 */
#include "colonies/number_prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "door/testing/session_fixture.h"

namespace {

class number_prompts_test : public session_fixture {};

// Text without a leading number reads as 0, which passes here because the range starts at 0. In
// the last case "%0.0f" would print the maximum 99999999.9 as 100000000, which is out of range, so
// the expected answer is 99999999.
TEST_F(number_prompts_test, amounts_are_asked_again_until_they_lie_in_the_range) {
  const struct {
    const char* typed;
    double max;
    double default_value;
    const char* format;
    double answer;
  } cases[] = {
      {"50\r", 50.0, 5.0, "%0.2f", 50.0},
      {"0\r", 50.0, 5.0, "%0.2f", 0.0},
      {"12.5\r", 50.0, 5.0, "%0.2f", 12.5},
      {"51\r-1\r12\r", 50.0, 5.0, "%0.2f", 12.0},
      {"\r", 50.0, 5.0, "%0.2f", 5.0},
      {"\r", 50.0, 80.0, "%0.2f", 50.0},
      {"\r", 50.0, -3.0, "%0.2f", 0.0},
      {"abc\r", 50.0, 5.0, "%0.2f", 0.0},
      {"7 ships\r", 50.0, 5.0, "%0.2f", 7.0},
      {"100.4\r100.3\r", 100.37, 20.0, "%0.1f", 100.3},
      {"\r", 99999999.9, 1e9, "%0.0f", 99999999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    line.type(c.typed);
    EXPECT_DOUBLE_EQ(ask_amount("New rate", 0.0, c.max, c.default_value, c.format, 22, 15, 7),
                     c.answer);
    EXPECT_TRUE(line.typed_all());
  }
}

TEST_F(number_prompts_test,
       the_prompt_shows_the_range_and_takes_as_many_characters_as_the_maximum) {
  // The limit comes from the printed maximum: "9999.00" has seven characters.
  line.type("123456789\r5\r");
  EXPECT_DOUBLE_EQ(ask_amount("New trade surplus", 0.0, 9999.0, 50.0, "%0.2f", 22, 15, 7), 5.0);
  send_pending_output();
  const std::string& shown = line.sent();
  EXPECT_NE(shown.find("\x1b[23;1H\x1b[K\x1b[23;1HNew trade surplus (0.00-9999.00) "
                       "[default = 50.00]: "),
            std::string::npos)
      << shown;
  // Seven characters fit, so the long answer was cut to 1234567, out of range.
  EXPECT_NE(shown.find("1234567"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("12345678"), std::string::npos) << shown;
  // The prompt erases its row once it is answered. Row 22 counts from 0, so the terminal sees 23,
  // and the three sequences are 7 + 3 + 7 = 17 bytes.
  EXPECT_EQ(shown.substr(shown.size() - 17), "\x1b[23;1H\x1b[K\x1b[23;1H") << shown;
}

TEST_F(number_prompts_test, counts_read_whole_numbers_and_clamp_their_default) {
  const struct {
    const char* typed;
    std::int32_t default_value;
    std::int32_t answer;
  } cases[] = {
      {"\r", 20, 10},        {"\r", 4, 4},    {"7x\r", 4, 7},
      {"11\r-1\r2\r", 4, 2}, {"2.9\r", 4, 2}, {"nothing\r", 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    line.type(c.typed);
    EXPECT_EQ(ask_count("How many", 0, 10, c.default_value, "%d", 22, 15, 7), c.answer);
    EXPECT_TRUE(line.typed_all());
  }
}

}  // namespace
