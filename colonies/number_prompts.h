#pragma once

#include <cstdint>

// The number prompts of Colony Command, the Dry Dock and the editor: on the given row, the
// message, the range and the default, then a line of input read until the answer lies in
// [min, max]. format prints the numbers ("%0.2f" for ask_amount, "%d" for ask_count); a
// default outside the range is brought into it first.
double ask_amount(const char* message, double min, double max, double default_value,
                  const char* format, int row, int value_colour, int text_colour);
std::int32_t ask_count(const char* message, std::int32_t min, std::int32_t max,
                       std::int32_t default_value, const char* format, int row, int value_colour,
                       int text_colour);
