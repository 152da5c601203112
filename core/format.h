#pragma once

#include <cstddef>

// Numbers squeezed into six columns for the flight display and the ship yards: five digits,
// or four with a K (thousands) or M (millions) suffix. Each writes at most size - 1 characters
// and returns buffer.
char* format_amount(double value, char* buffer, std::size_t size);
char* format_count(long value, char* buffer, std::size_t size);
