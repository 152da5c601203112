#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "door/messages/message_index.h"

// The first two bytes choose the base's size; the rest is the index file. Whatever the file
// holds, the decoded index keeps its live entries together at the front with distinct slots
// inside the base and an unused last entry, and encoding it decodes to the same index.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto max = static_cast<std::uint16_t>(2 + (data[0] | (data[1] << 8)) % 600);
  std::vector<std::uint8_t> file(data + 2, data + size);
  std::vector<message_header> index(max);
  std::uint32_t next = 0;
  const bool complete = file.size() >= message_index_size(max);
  if (decode_message_index(file.data(), file.size(), max, index.data(), next) != complete) {
    __builtin_trap();
  }
  // The door reads a short file as one whose missing entries are unused.
  file.resize(std::max(file.size(), message_index_size(max)), 0);
  if (!decode_message_index(file.data(), file.size(), max, index.data(), next)) __builtin_trap();

  std::vector<bool> used(max, false);
  bool ended = false;
  for (const message_header& entry : index) {
    if (entry.slot == 0) {
      ended = true;
      continue;
    }
    if (ended || entry.slot > max || used[entry.slot - 1U]) __builtin_trap();
    used[entry.slot - 1U] = true;
  }
  if (index[max - 1U].slot != 0) __builtin_trap();

  std::vector<std::uint8_t> again(message_index_size(max));
  encode_message_index(index.data(), max, next, again.data());
  std::vector<message_header> back(max);
  std::uint32_t next_back = 0;
  if (!decode_message_index(again.data(), again.size(), max, back.data(), next_back) ||
      next_back != next) {
    __builtin_trap();
  }
  for (std::size_t i = 0; i < max; ++i) {
    std::uint8_t a[message_header_size];
    std::uint8_t b[message_header_size];
    encode_message_header(index[i], a);
    encode_message_header(back[i], b);
    if (std::memcmp(a, b, sizeof a) != 0) __builtin_trap();
  }
  return 0;
}
