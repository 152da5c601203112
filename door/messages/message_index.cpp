#include "door/messages/message_index.h"

#include <bitset>

namespace {

void put16(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value & 0xffU);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xffffU));
  put16(out + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint16_t get16(const std::uint8_t* in) {
  return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

std::uint32_t get32(const std::uint8_t* in) {
  return get16(in) | (static_cast<std::uint32_t>(get16(in + 2)) << 16);
}

std::int16_t signed16(std::uint16_t value) { return static_cast<std::int16_t>(value); }

}  // namespace

void encode_message_header(const message_header& header, std::uint8_t* out) {
  put32(out + 0, header.number);
  put16(out + 4, static_cast<std::uint16_t>(header.to));
  put16(out + 6, static_cast<std::uint16_t>(header.from));
  put32(out + 8, header.sent);
  put32(out + 12, header.read);
  put16(out + 16, static_cast<std::uint16_t>(header.to_kind));
  put16(out + 18, static_cast<std::uint16_t>(header.from_kind));
  put16(out + 20, static_cast<std::uint16_t>(header.special));
  put16(out + 22, header.slot);
}

message_header decode_message_header(const std::uint8_t* in) {
  message_header header;
  header.number = get32(in + 0);
  header.to = signed16(get16(in + 4));
  header.from = signed16(get16(in + 6));
  header.sent = get32(in + 8);
  header.read = get32(in + 12);
  header.to_kind = signed16(get16(in + 16));
  header.from_kind = signed16(get16(in + 18));
  header.special = signed16(get16(in + 20));
  header.slot = get16(in + 22);
  return header;
}

bool decode_message_index(const std::uint8_t* bytes, std::size_t size, std::uint16_t max,
                          message_header* index, std::uint32_t& next_number) {
  if (size < message_index_size(max)) return false;
  next_number = get32(bytes);
  std::bitset<65536> slot_taken;
  std::size_t live = 0;
  for (std::size_t i = 0; i + 1 < max; ++i) {
    const message_header entry =
        decode_message_header(bytes + message_index_prefix + i * message_header_size);
    if (entry.slot == 0) break;
    if (entry.slot > max || slot_taken[entry.slot - 1U]) continue;
    slot_taken[entry.slot - 1U] = true;
    index[live++] = entry;
  }
  for (std::size_t i = live; i < max; ++i) index[i] = message_header{};
  return true;
}

bool message_index_complete(const std::uint8_t* bytes, std::size_t size, std::size_t max) {
  if (size >= message_index_size(max)) return true;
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
  put32(out, next_number);
  for (std::size_t i = 0; i < max; ++i) {
    encode_message_header(index[i], out + message_index_prefix + i * message_header_size);
  }
}
