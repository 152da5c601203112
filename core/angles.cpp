#include "core/angles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// Slightly below pi / 180, so no table entry but cosine[0] quite reaches 100.
constexpr double radians_per_degree = 0.017453292;

std::int32_t scaled(double value) { return static_cast<std::int32_t>(value * 100.0); }

}  // namespace

void compute_angle_tables(angle_tables& tables) {
  for (std::size_t i = 0; i < tables.sine.size(); ++i) {
    const double angle = static_cast<double>(i) * radians_per_degree;
    tables.sine[i] = scaled(std::sin(angle));
    tables.cosine[i] = scaled(std::cos(angle));
  }
  for (std::size_t i = 0; i < tables.arcsine.size(); ++i) {
    // Rounding must never push the argument past 1, where asin has no value.
    const double ratio = std::clamp((static_cast<double>(i) - 1000.0) * 0.001, -1.0, 1.0);
    tables.arcsine[i] = scaled(std::asin(ratio));
  }
}

void precompute_angles() {
  door_printf("\r\n\r\nPre-computing angles...\r\n");
  compute_angle_tables(game().angles);
  store_angles();
}
