#pragma once

#include <cstddef>
#include <cstdint>

#include "door/messages/message_header.h"

inline constexpr std::size_t message_header_size = 24;
// The next message number in front of the entries.
inline constexpr std::size_t message_index_prefix = 4;

constexpr std::size_t message_index_size(std::size_t max) {
  return message_index_prefix + max * message_header_size;
}

void encode_message_header(const message_header& header, std::uint8_t* out);
message_header decode_message_header(const std::uint8_t* in);

// Decodes an index file of max entries into index and next_number. False when size is short
// of the full layout. Entries that cannot be live (a slot outside 1..max, a slot already
// used, anything past the first unused entry or in the last place) are dropped, so the live
// entries stand together at the front and the last entry is always unused.
bool decode_message_index(const std::uint8_t* bytes, std::size_t size, std::uint16_t max,
                          message_header* index, std::uint32_t& next_number);
// Whether size bytes read from an index file hold every entry they should: the full layout of
// max entries, or the whole entries of a base that was smaller, which always ends in an unused
// one. A file cut short loses the entries past its end.
bool message_index_complete(const std::uint8_t* bytes, std::size_t size, std::size_t max);
// Writes message_index_size(max) bytes.
void encode_message_index(const message_header* index, std::uint16_t max, std::uint32_t next_number,
                          std::uint8_t* out);
