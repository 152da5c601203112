#pragma once

#include <cstdint>

#include "core/records.h"

// The geometry every flight object shares. A system's frame has its star at the centre and
// 100 units to half an AU; the galaxy's frame has 100 units to a light year; both wrap.

inline constexpr std::int32_t frame_wrap = 99940;
inline constexpr std::int32_t star_centre = 50000;
// Beyond this on an axis the squares of a distance would not fit the square root's range.
inline constexpr std::int32_t fine_distance_limit = 15999;

// A coordinate after a move: the far edge and beyond become 0, below 0 becomes the far edge.
std::int32_t wrap_coordinate(std::int64_t coordinate);

// A 64-bit intermediate held to the 32-bit range of the records' fields.
std::int32_t saturate(std::int64_t value);

// A heading of any value as a compass degree 0-359.
int compass(int degrees);

// The square root rounded to the nearest whole number; 0 for a negative a or one of 2^29 or more.
std::int32_t isqrt(std::int32_t a);

std::int32_t distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The compass heading from the origin to the target through the arcsine table; 0 when the two
// points coincide.
int bearing(const angle_tables& angles, std::int32_t target_x, std::int32_t target_y,
            std::int32_t origin_x, std::int32_t origin_y);
// The same for a caller that already has distance() of the two points (in either order) as e.
int bearing_at(const angle_tables& angles, std::int32_t target_x, std::int32_t target_y,
               std::int32_t origin_x, std::int32_t origin_y, std::int32_t e);

// The smaller angle between two headings, 0-180.
int angle_between(int a, int b);

// One step of a turn toward the wanted heading; at equal distance both ways it turns clockwise.
int turn_toward(int wanted, int current, std::int32_t step);

// One step of a value toward its target; the step counts double inside a star system.
std::int32_t approach(std::int32_t target, std::int32_t current, std::int32_t step,
                      std::int16_t system);
