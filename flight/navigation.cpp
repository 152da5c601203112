#include "flight/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// isqrt works on 4a in 32 bits, and 4 * (2^29 - 1) is 2^31 - 4, which just fits.
constexpr std::int64_t isqrt_limit = std::int64_t{1} << 29;

// The square root of a sum of squares that may lie outside the 32-bit range.
std::int32_t root_of(std::int64_t a) {
  // The limit is tested before the cast, which could otherwise turn a large sum into a small,
  // plausible one.
  return a >= isqrt_limit ? 0 : isqrt(static_cast<std::int32_t>(a));
}

}  // namespace

// The overshoot is dropped, not carried over: 100000 gives 0 rather than 60.
std::int32_t wrap_coordinate(std::int64_t coordinate) {
  if (coordinate >= frame_wrap) return 0;
  if (coordinate < 0) return frame_wrap;
  return static_cast<std::int32_t>(coordinate);
}

std::int32_t saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

int compass(int degrees) {
  if (degrees >= 0 && degrees < 360) return degrees;
  return ((degrees % 360) + 360) % 360;
}

std::int32_t isqrt(std::int32_t a) {
  if (a < 0 || a >= isqrt_limit) return 0;
  // The root of 4a, rounded down, then halved with its lowest bit rounding the root of a. A
  // double holds 4a exactly and its root is off by at most one, which the checks correct.
  const std::int64_t four_a = std::int64_t{4} * a;
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(four_a)));
  if (root * root > four_a) {
    --root;
  } else if ((root + 1) * (root + 1) <= four_a) {
    ++root;
  }
  return static_cast<std::int32_t>((root >> 1) + (root & 1));
}

std::int32_t distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  std::int64_t dx = std::abs(std::int64_t{x1} - x2);
  std::int64_t dy = std::abs(std::int64_t{y1} - y2);
  if (dx <= fine_distance_limit && dy <= fine_distance_limit) return root_of(dx * dx + dy * dy);
  // Whole hundreds keep the squares small; the result is then a multiple of 100. An axis of 99939
  // counts as 999.
  dx /= 100;
  dy /= 100;
  return root_of(dx * dx + dy * dy) * 100;
}

int bearing(const angle_tables& angles, std::int32_t target_x, std::int32_t target_y,
            std::int32_t origin_x, std::int32_t origin_y) {
  return bearing_at(angles, target_x, target_y, origin_x, origin_y,
                    distance(target_x, target_y, origin_x, origin_y));
}

int bearing_at(const angle_tables& angles, std::int32_t target_x, std::int32_t target_y,
               std::int32_t origin_x, std::int32_t origin_y, std::int32_t e) {
  if (e == 0) return 0;
  const double rise = static_cast<double>(std::int64_t{origin_y} - target_y) / e;
  // A distance taken in hundredths can fall below the rise itself, so the index is held to the
  // table.
  const double index = std::clamp(std::trunc((1.0 + rise) * 1000.0), 0.0,
                                  static_cast<double>(angles.arcsine.size() - 1));
  const int degrees = angles.arcsine[static_cast<std::size_t>(index)] * 5730 / 10000;
  return compass(std::int64_t{target_x} - origin_x < 0 ? degrees + 270 : 90 - degrees);
}

int angle_between(int a, int b) {
  const int difference = std::abs(compass(a) - compass(b));
  return std::min(difference, 360 - difference);
}

int turn_toward(int wanted, int current, std::int32_t step) {
  if (step == 0) return current;
  if (wanted == current || step >= angle_between(wanted, current)) return wanted;
  // From 10 toward 350 by 15, clockwise gives 25, 35 away, and anticlockwise 355, 5 away, so 355
  // wins.
  const int clockwise = compass(static_cast<int>((current + step) % 360));
  const int anticlockwise = compass(static_cast<int>((current - step) % 360));
  return angle_between(anticlockwise, wanted) < angle_between(clockwise, wanted) ? anticlockwise
                                                                                 : clockwise;
}

std::int32_t approach(std::int32_t target, std::int32_t current, std::int32_t step,
                      std::int16_t system) {
  if (current == target) return current;
  // Held in 64 bits so that neither the doubling nor the sum below can overflow before the target
  // caps it.
  std::int64_t change = step;
  if (system != no_system) change *= 2;
  if (current > target)
    return static_cast<std::int32_t>(std::max<std::int64_t>(current - change, target));
  return static_cast<std::int32_t>(std::min<std::int64_t>(current + change, target));
}
