/*
 * Writes and reads numbers and text at byte offsets in a file image held in a string. The typed
 * functions go through put_le and get_le, which place the lowest byte first whatever the order of
 * the host. Numbers replace bytes that are already there: at() throws past the end, and the string
 * never grows.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Little-endian fields of the game's files, for tests that write fixtures and read back what
// the program stored.
namespace e2e {

inline void put_le(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xff);
  }
}
// A negative value keeps the low bytes of its two's complement: -3 is stored as FD FF.
inline void put_s16(std::string& bytes, std::size_t at, std::int64_t value) {
  put_le(bytes, at, static_cast<std::uint64_t>(value), 2);
}
inline void put_s32(std::string& bytes, std::size_t at, std::int64_t value) {
  put_le(bytes, at, static_cast<std::uint64_t>(value), 4);
}

inline std::uint64_t get_le(const std::string& bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}
// The narrowing cast brings the sign back: FD FF is read as 0xFFFD and becomes -3.
inline int get_s16(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(get_le(bytes, at, 2));
}
inline std::int32_t get_s32(const std::string& bytes, std::size_t at) {
  return static_cast<std::int32_t>(get_le(bytes, at, 4));
}
inline double get_f64(const std::string& bytes, std::size_t at) {
  return std::bit_cast<double>(get_le(bytes, at, 8));
}
// A text field of width bytes, up to its terminating zero.
inline std::string get_text(const std::string& bytes, std::size_t at, std::size_t width) {
  // A field without a zero comes back in full width; an offset past the end of the bytes throws.
  const std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

inline std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace e2e
