#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Integer trigonometry for flight mode: sine and cosine of whole degrees and arcsine of
// (i - 1000) / 1000 in radians, all scaled by 100 and truncated toward zero.
inline constexpr std::size_t degree_table_size = 360;
inline constexpr std::size_t arcsine_table_size = 2001;
// VLAngles.DAT holds the three tables as little-endian 32-bit values, in that order.
inline constexpr std::size_t angle_file_size = (2 * degree_table_size + arcsine_table_size) * 4;

using degree_table = std::span<std::int32_t, degree_table_size>;
using arcsine_table = std::span<std::int32_t, arcsine_table_size>;

void compute_angle_tables(degree_table sine, degree_table cosine, arcsine_table arcsine);

void encode_angle_tables(std::span<const std::int32_t, degree_table_size> sine,
                         std::span<const std::int32_t, degree_table_size> cosine,
                         std::span<const std::int32_t, arcsine_table_size> arcsine,
                         std::span<std::uint8_t, angle_file_size> bytes);

void decode_angle_tables(std::span<const std::uint8_t, angle_file_size> bytes, degree_table sine,
                         degree_table cosine, arcsine_table arcsine);
