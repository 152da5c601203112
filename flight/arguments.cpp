/*
 * Reads numbers from command words: whole ones are held within the 32-bit range, and real ones are
 * reported as unusable when not finite.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "flight/commands.h"

std::int32_t read_whole(const char* word) {
  const char* at = word;
  while (*at == ' ') ++at;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*at)) != 0; ++at) {
    // Stopping at 2147483648 keeps long digit strings from overflowing, yet still lets a negative
    // number reach -2147483648.
    value = std::min<std::int64_t>(value * 10 + (*at - '0'), most + 1);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min(value, most));
}

bool read_real(const char* word, double& value) {
  char* end = nullptr;
  value = std::strtod(word, &end);
  if (end == word) value = 0.0;
  return std::isfinite(value);
}
