#include "door/input/caller_keys.h"

#include <cstring>

#include "door/input/key_codes.h"
#include "door/input/key_decoder.h"
#include "door/screen/cp437.h"

namespace {

// Bytes a sequence begun by lead takes in all; 0 for a byte that begins none.
std::size_t sequence_length(std::uint8_t lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

// Whether byte may stand at position (1 or later) of a sequence begun by lead: the second byte
// rules out overlong forms, surrogates and code points past U+10FFFF.
bool continues(std::uint8_t lead, std::size_t position, std::uint8_t byte) {
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xbf;
  if (position == 1) {
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  }
  return byte >= low && byte <= high;
}

// The IBM PC character whose UTF-8 form the bytes are, or 0.
int cp437_of(const std::uint8_t* bytes, std::size_t count) {
  for (int c = 128; c < 256; ++c) {
    const char* form = cp437_to_utf8(static_cast<unsigned char>(c));
    if (std::strlen(form) == count && std::memcmp(form, bytes, count) == 0) return c;
  }
  return 0;
}

}  // namespace

void caller_key_decoder::put(int key) {
  if (ready_count_ == ready_.size()) return;
  ready_[(ready_first_ + ready_count_++) % ready_.size()] = key;
}

int caller_key_decoder::take_key() {
  if (ready_count_ == 0) return 0;
  const int key = ready_[ready_first_];
  ready_first_ = (ready_first_ + 1) % ready_.size();
  --ready_count_;
  return key;
}

void caller_key_decoder::feed_single(std::uint8_t byte) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (byte >= 0x80) {
    if (utf8_line_) return;
    byte &= 0x7f;
  }
  if (after_cr && completes_enter(byte)) return;
  if (byte == 0) return;
  if (byte == '\r') after_cr_ = true;
  put(byte == key_delete ? key_backspace : byte);
}

void caller_key_decoder::complete_sequence() {
  after_cr_ = false;
  if (const int c = cp437_of(held_.data(), held_count_); c != 0) put(c);
  held_count_ = 0;
}

void caller_key_decoder::give_up() {
  const std::size_t count = held_count_;
  held_count_ = 0;
  for (std::size_t i = 0; i < count; ++i) feed_single(held_[i]);
}

void caller_key_decoder::feed(std::uint8_t byte) {
  if (held_count_ > 0) {
    if (continues(held_[0], held_count_, byte)) {
      held_[held_count_++] = byte;
      if (held_count_ == held_needed_) complete_sequence();
      return;
    }
    give_up();
  }
  if (const std::size_t length = sequence_length(byte); length != 0) {
    held_[0] = byte;
    held_count_ = 1;
    held_needed_ = length;
    return;
  }
  feed_single(byte);
}
