/*
 * Both prompts run through one template loop that prints the range and the default, reads a line
 * and repeats until the parsed value lies within the limits. Amounts first have their maximum
 * lowered to one the format can show; counts pass their limits unchanged. Callers must keep min no
 * greater than max, since otherwise no answer could end the loop.
 */
#include "colonies/number_prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/numbers.h"
#include "door/door.h"

namespace {

constexpr int longest_number = 31;

struct prompt_text {
  const char* message;
  const char* format;
  int row;
  int value_colour;
  int text_colour;
};

template <typename T>
std::string printed(const char* format, T value) {
  char text[longest_number + 1];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A maximum shown with one or no decimals must itself be enterable.
double shown_maximum(double max, const char* format) {
  // Printing rounds to the nearest value, so 12.7 without decimals would appear as 13 and typing
  // 13 would be refused; 12 is shown and accepted instead. With one decimal, 12.37 becomes 12.3.
  if (std::strstr(format, ".0") != nullptr) return std::floor(max);
  if (std::strstr(format, ".1") != nullptr) return std::floor(max * 10.0) * 0.1;
  return max;
}

// The unnamed second parameter only selects the overload that matches the type ask_number works
// in.
double read_number(const char* text, double) { return read_decimal(text); }
// Parsing into a long long lets 3000000000 fail the range check instead of wrapping into a 32-bit
// value that might pass it.
long long read_number(const char* text, std::int32_t) { return std::strtoll(text, nullptr, 10); }

void clear_row(int row) {
  move_cursor(0, row);
  clear_to_eol();
  move_cursor(0, row);
}

template <typename T>
T ask_number(const prompt_text& p, T min, T max, T default_value) {
  const std::string default_text = printed(p.format, std::max(min, std::min(default_value, max)));
  const std::string min_text = printed(p.format, min);
  const std::string max_text = printed(p.format, max);
  // Input is as wide as the printed maximum, so 500 allows three characters, and never wider than
  // the answer buffer holds.
  const int width = std::min(static_cast<int>(max_text.size()), longest_number);
  const char* text = colour_code(p.text_colour);
  const char* value = colour_code(p.value_colour);
  for (;;) {
    clear_row(p.row);
    door_printf("%s%s (%s%s-%s%s) [%sdefault = %s%s]: %s", text, p.message, value, min_text.c_str(),
                max_text.c_str(), text, value, default_text.c_str(), text, value);
    char answer[longest_number + 1] = {};
    input_line(answer, width, true, default_text.c_str(), true);
    const auto number = read_number(answer, T{});
    if (number >= min && number <= max) {
      clear_row(p.row);
      return static_cast<T>(number);
    }
  }
}

}  // namespace

double ask_amount(const char* message, double min, double max, double default_value,
                  const char* format, int row, int value_colour, int text_colour) {
  return ask_number<double>({message, format, row, value_colour, text_colour}, min,
                            shown_maximum(max, format), default_value);
}

std::int32_t ask_count(const char* message, std::int32_t min, std::int32_t max,
                       std::int32_t default_value, const char* format, int row, int value_colour,
                       int text_colour) {
  return ask_number<std::int32_t>({message, format, row, value_colour, text_colour}, min, max,
                                  default_value);
}
