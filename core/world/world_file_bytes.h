#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/records_codec.h"

// The largest file the world check reads into memory; no game file comes near it.
inline constexpr std::uintmax_t world_file_read_limit = std::uintmax_t{32} << 20;

struct world_file {
  bool present = false;
  std::uintmax_t size = 0;
  std::vector<std::uint8_t> bytes;  // the whole file when it is no larger than the read limit
};

// A game file read without a lock and without changing it. The name is DOS style, as the game
// writes it.
world_file read_world_file(const char* name);

// count records of type R from byte offset on; records past the end of bytes are left out.
template <game_record R>
std::vector<R> decode_records(std::span<const std::uint8_t> bytes, std::size_t offset,
                              std::size_t count) {
  std::vector<R> records;
  for (std::size_t i = 0; i < count && offset + (i + 1) * R::size <= bytes.size(); ++i) {
    records.push_back(decode<R>(bytes.subspan(offset + i * R::size, R::size)));
  }
  return records;
}
