#include <cstddef>
#include <cstdint>
#include <cstring>

#include "door/time_file.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The length is one the file gives for that class.
bool from_the_file(const time_file& rules, int time_class, int minutes) {
  for (const auto& row : rules.periods) {
    if (row.session_minutes[time_class] == minutes) return true;
  }
  return rules.late_session_minutes[time_class] == minutes;
}

}  // namespace

// The first 232 bytes are VOIDLNCR.TIM (zeros where the input is shorter), the next two a
// security level and the two after them a time of day: every level finds a class, every
// class and time a session length out of the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[time_file::size] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const time_file rules = decode_time_file(bytes);
  const std::uint8_t* rest = size > sizeof bytes ? data + sizeof bytes : nullptr;
  const std::size_t left = rest == nullptr ? 0 : size - sizeof bytes;
  const int level = left >= 2 ? static_cast<std::int16_t>(rest[0] | rest[1] << 8) : 0;
  const std::int32_t start = left >= 4 ? (rest[2] | rest[3] << 8) * 2 : 0;
  const int time_class = class_for_level(rules, level);
  require(time_class >= 0 && time_class <= 7);
  for (int c = 0; c <= 7; ++c) {
    require(from_the_file(rules, c, session_minutes(rules, c, start)));
  }
  return 0;
}
