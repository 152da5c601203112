/*
 * Draws the suffix from the kernel, or from clock and serial if that fails.
 */
#include "door/files/unique_name.h"

#include <sys/random.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "door/door_state.h"

void random_suffix(char* text, std::size_t size) {
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
    // Two calls that read the same clock value still differ by the serial.
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (std::uint64_t{door_state_of_process().replacement_serial++} << 40);
  }
  std::snprintf(text, size, "%016llx", static_cast<unsigned long long>(bits));
}
