#include "flight/command_numbers.h"

#include <cmath>
#include <cstdlib>

long leading_number(const char* word) {
  // strtol already saturates at the ends of long's range instead of wrapping.
  return std::strtol(word, nullptr, 10);
}

std::optional<double> finite_number(const char* word) {
  char* end = nullptr;
  const double value = std::strtod(word, &end);
  if (end == word) return 0.0;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}
