#include "core/angles.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Slightly below pi / 180, so no table entry but cosine[0] quite reaches 100.
constexpr double radians_per_degree = 0.017453292;

std::int32_t scaled(double value) { return static_cast<std::int32_t>(value * 100.0); }

std::size_t put_table(std::span<const std::int32_t> table, std::span<std::uint8_t> bytes,
                      std::size_t at) {
  for (const std::int32_t value : table) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes[at++] = static_cast<std::uint8_t>(bits >> shift);
    }
  }
  return at;
}

std::size_t get_table(std::span<const std::uint8_t> bytes, std::span<std::int32_t> table,
                      std::size_t at) {
  for (std::int32_t& value : table) {
    std::uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      bits |= static_cast<std::uint32_t>(bytes[at++]) << shift;
    }
    value = static_cast<std::int32_t>(bits);
  }
  return at;
}

}  // namespace

void compute_angle_tables(degree_table sine, degree_table cosine, arcsine_table arcsine) {
  for (std::size_t i = 0; i < degree_table_size; ++i) {
    const double angle = static_cast<double>(i) * radians_per_degree;
    sine[i] = scaled(std::sin(angle));
    cosine[i] = scaled(std::cos(angle));
  }
  for (std::size_t i = 0; i < arcsine_table_size; ++i) {
    // Rounding must never push the argument past 1, where asin has no value.
    const double ratio = std::clamp((static_cast<double>(i) - 1000.0) * 0.001, -1.0, 1.0);
    arcsine[i] = scaled(std::asin(ratio));
  }
}

void encode_angle_tables(std::span<const std::int32_t, degree_table_size> sine,
                         std::span<const std::int32_t, degree_table_size> cosine,
                         std::span<const std::int32_t, arcsine_table_size> arcsine,
                         std::span<std::uint8_t, angle_file_size> bytes) {
  std::size_t at = put_table(sine, bytes, 0);
  at = put_table(cosine, bytes, at);
  at = put_table(arcsine, bytes, at);
  assert(at == angle_file_size);
}

void decode_angle_tables(std::span<const std::uint8_t, angle_file_size> bytes, degree_table sine,
                         degree_table cosine, arcsine_table arcsine) {
  std::size_t at = get_table(bytes, sine, 0);
  at = get_table(bytes, cosine, at);
  at = get_table(bytes, arcsine, at);
  assert(at == angle_file_size);
}
