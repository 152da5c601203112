/*
 * Shortens numbers for narrow columns by choosing plain digits, K or M by size; 123456.7 becomes "
 * 123K".
 */
#include "core/format.h"

#include <cmath>
#include <cstdio>

char* format_amount(double value, char* buffer, std::size_t size) {
  const double whole = std::floor(value);
  if (whole < 100000.0) {
    std::snprintf(buffer, size, "%5.0f", whole);
  } else if (whole * 0.001 < 10000.0) {
    // The thousands are rounded to the nearest by printf, whereas format_count cuts them off by
    // integer division.
    std::snprintf(buffer, size, "%4.0fK", whole * 0.001);
  } else {
    std::snprintf(buffer, size, "%4.0fM", whole * 0.000001);
  }
  return buffer;
}

char* format_count(long value, char* buffer, std::size_t size) {
  if (value <= 99999) {
    std::snprintf(buffer, size, "%5ld", value);
  } else if (value / 1000 <= 9999) {
    std::snprintf(buffer, size, "%4ldK", value / 1000);
  } else {
    std::snprintf(buffer, size, "%4ldM", value / 1000000);
  }
  return buffer;
}
