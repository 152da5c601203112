#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian field-by-field access to the bytes of the game files. Both ends are total:
// writing past the buffer only counts the position, reading past it gives zeros, so the
// position tells how many bytes a layout takes.

class byte_writer {
 public:
  constexpr explicit byte_writer(std::span<std::uint8_t> out) : out_(out) {}

  constexpr void u8(std::uint8_t value) {
    if (position_ < out_.size()) out_[position_] = value;
    ++position_;
  }
  constexpr void u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value & 0xffU));
    u8(static_cast<std::uint8_t>(value >> 8));
  }
  constexpr void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xffffU));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  constexpr void u64(std::uint64_t value) {
    u32(static_cast<std::uint32_t>(value & 0xffffffffU));
    u32(static_cast<std::uint32_t>(value >> 32));
  }
  constexpr void s16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  constexpr void s32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
  constexpr void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }
  // A text field of width bytes: the text up to its end, zeros after it, and always a zero in
  // the last byte.
  constexpr void text(const char* value, std::size_t width) {
    bool ended = false;
    for (std::size_t i = 0; i < width; ++i) {
      ended = ended || i + 1 == width || value[i] == '\0';
      u8(ended ? 0 : static_cast<std::uint8_t>(value[i]));
    }
  }

  constexpr std::size_t position() const { return position_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t position_ = 0;
};

class byte_reader {
 public:
  constexpr explicit byte_reader(std::span<const std::uint8_t> in) : in_(in) {}

  constexpr std::uint8_t u8() {
    const std::uint8_t value = position_ < in_.size() ? in_[position_] : 0;
    ++position_;
    return value;
  }
  constexpr std::uint16_t u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  constexpr std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
  }
  constexpr std::uint64_t u64() {
    const std::uint64_t low = u32();
    return low | (static_cast<std::uint64_t>(u32()) << 32);
  }
  constexpr std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
  constexpr std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
  constexpr double f64() { return std::bit_cast<double>(u64()); }
  constexpr void skip(std::size_t count) { position_ += count; }
  // Reads a text field of width bytes into value[width]; the text ends at its first zero or at
  // the last byte, and everything after the end reads as zeros.
  constexpr void text(char* value, std::size_t width) {
    bool ended = false;
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint8_t byte = u8();
      ended = ended || i + 1 == width || byte == 0;
      value[i] = ended ? '\0' : static_cast<char>(byte);
    }
  }

  constexpr std::size_t position() const { return position_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t position_ = 0;
};
