/*
 * Builds the name by passing the text on either side of the "%d" as plain arguments to a fixed
 * format.
 */
#include "door/numbered_name.h"

#include <cstdio>
#include <cstring>

bool numbered_name(const char* pattern, int number, char* name, std::size_t size) {
  if (pattern == nullptr || size == 0) return false;
  const char* slot = std::strstr(pattern, "%d");
  if (slot == nullptr || std::strchr(slot + 2, '%') != nullptr) return false;
  const auto prefix = static_cast<int>(slot - pattern);
  if (std::memchr(pattern, '%', static_cast<std::size_t>(prefix)) != nullptr) return false;
  // "COM%d" with 4 has prefix 3 and needs a size of 5; snprintf returns the full length even when
  // it cuts.
  const int length = std::snprintf(name, size, "%.*s%d%s", prefix, pattern, number, slot + 2);
  return length >= 0 && static_cast<std::size_t>(length) < size;
}
