/*
 * Converts headers and whole indexes to a fixed byte layout and back, field by field, so the file
 * does not depend on how a compiler lays out the struct. Decoding drops entries that cannot be
 * live, while the completeness check tells a smaller base's index from one cut short.
 */
#include "door/messages/message_index.h"

#include <bitset>
#include <span>

#include "door/files/byte_io.h"

// The order of the calls is the layout: 4+2+2+4+4+2+2+2+2 = 24 bytes. decode_message_header must
// read in the same order.
void encode_message_header(const message_header& header, std::uint8_t* out) {
  byte_writer to(std::span(out, message_header_size));
  to.u32(header.number);
  to.s16(header.to);
  to.s16(header.from);
  to.u32(header.sent);
  to.u32(header.read);
  to.s16(header.to_kind);
  to.s16(header.from_kind);
  to.s16(header.special);
  to.u16(header.slot);
}

message_header decode_message_header(const std::uint8_t* in) {
  byte_reader from(std::span(in, message_header_size));
  message_header header;
  header.number = from.u32();
  header.to = from.s16();
  header.from = from.s16();
  header.sent = from.u32();
  header.read = from.u32();
  header.to_kind = from.s16();
  header.from_kind = from.s16();
  header.special = from.s16();
  header.slot = from.u16();
  return header;
}

bool decode_message_index(const std::uint8_t* bytes, std::size_t size, std::uint16_t max,
                          message_header* index, std::uint32_t& next_number) {
  if (size < message_index_size(max)) return false;
  next_number = byte_reader(std::span(bytes, message_index_prefix)).u32();
  std::bitset<65536> slot_taken;
  std::size_t live = 0;
  for (std::size_t i = 0; i + 1 < max; ++i) {
    const message_header entry =
        decode_message_header(bytes + message_index_prefix + i * message_header_size);
    if (entry.slot == 0) break;
    if (entry.slot > max || slot_taken[entry.slot - 1U]) continue;
    slot_taken[entry.slot - 1U] = true;
    // live falls behind i after a skipped entry, which closes the gap: with max 5, slots 2, 6, 4
    // end up as 2 and 4 in places 0 and 1.
    index[live++] = entry;
  }
  for (std::size_t i = live; i < max; ++i) index[i] = message_header{};
  return true;
}

bool message_index_complete(const std::uint8_t* bytes, std::size_t size, std::size_t max) {
  if (size >= message_index_size(max)) return true;
  // 52 bytes are the prefix and two whole entries and go on to the search; 51 bytes fail here.
  if (size < message_index_prefix || (size - message_index_prefix) % message_header_size != 0) {
    return false;
  }
  for (std::size_t at = message_index_prefix; at < size; at += message_header_size) {
    if (decode_message_header(bytes + at).slot == 0) return true;
  }
  return false;
}

void encode_message_index(const message_header* index, std::uint16_t max, std::uint32_t next_number,
                          std::uint8_t* out) {
  byte_writer(std::span(out, message_index_prefix)).u32(next_number);
  for (std::size_t i = 0; i < max; ++i) {
    encode_message_header(index[i], out + message_index_prefix + i * message_header_size);
  }
}
