/*
 * Works out the highest speed from which an object can still brake to a stop at its navigation
 * target, then bounds it by where the object flies. The shorter overload measures the distance and
 * passes it on.
 */
#include "flight/autonav.h"

#include <algorithm>

#include "flight/navigation.h"
#include "flight/star_systems.h"

namespace {

constexpr std::int32_t top_sublight = 990;
constexpr std::int32_t warp_one = 100;

}  // namespace

std::int32_t autonav_target_speed(const space_object& object) {
  return autonav_target_speed(
      object, distance(object.x, object.y, object.nav_target_x, object.nav_target_y));
}

std::int32_t autonav_target_speed(const space_object& object, std::int32_t to_target) {
  if (object.leaving_system != 0) return top_sublight;
  const std::int64_t to_go = to_target;
  const std::int64_t acceleration = object.acceleration;
  // Acceleration 100 and distance 10000 between stars give 40000, a root of 200 and a speed of
  // (2000 - 100) / 2 = 950. In a system the doubled term gives 1365, cut to 990.
  std::int64_t braking = acceleration * to_go * 4 / 100;
  if (in_star_system(object)) braking *= 2;
  const std::int64_t root = isqrt(saturate(braking + acceleration * acceleration / 100));
  const std::int32_t wanted = saturate((10 * root - acceleration) / 2);
  if (in_star_system(object)) return std::min(wanted, top_sublight);
  const bool toward_star = object.nav_target_system != no_system;
  // The ship's maximum is applied last, so it wins even when it lies below warp one.
  return std::min(toward_star ? std::max(wanted, warp_one) : wanted, object.max_warp);
}
