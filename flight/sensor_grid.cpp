/*
 * Finds the nearest object of one player without walking the whole table. Building heads one chain
 * of slot numbers per square cell, and a lookup follows the chains of the up to nine cells around
 * a point. Build must run first, as the chains and their player are kept between calls, while
 * objects are read afresh from the caller's table.
 */
#include "flight/sensor_grid.h"

#include <algorithm>
#include <cstdlib>

#include "flight/flight_state.h"
#include "flight/navigation.h"

int sensor_grid::cell_of(std::int32_t coordinate) {
  static_assert(frame_wrap / cell_width == cells_per_axis - 1);
  // Coordinates outside the frames go to the edge cells: -20000 / 5100 is -3 and becomes 0, 130000
  // / 5100 is 25 and becomes 19.
  return std::clamp(coordinate / cell_width, 0, cells_per_axis - 1);
}

void sensor_grid::build(std::span<const space_object> objects, std::int16_t player) {
  static_assert(flight_object_count <= entry_limit);
  player_ = player;
  first_.fill(none);
  // Filed from the last entry back, so that each cell's chain runs in table order.
  for (std::size_t slot = std::min(objects.size(), entry_limit); slot-- > 0;) {
    const space_object& o = objects[slot];
    if (o.free != 0 || o.owner != player) continue;
    const int cell = cell_of(o.y) * cells_per_axis + cell_of(o.x);
    std::uint8_t& first = first_[static_cast<std::size_t>(cell)];
    next_[slot] = first;
    first = static_cast<std::uint8_t>(slot);
  }
}

int sensor_grid::nearest(std::span<const space_object> objects, const space_object& from) const {
  int best = -1;
  std::int32_t best_distance = range;
  const int column = cell_of(from.x);
  const int row = cell_of(from.y);
  for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells_per_axis - 1); ++r) {
    for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cells_per_axis - 1); ++c) {
      const int cell = r * cells_per_axis + c;
      for (std::uint8_t slot = first_[static_cast<std::size_t>(cell)]; slot != none;
           slot = next_[slot]) {
        const space_object& o = objects[slot];
        // Owner and use are tested again because an entry may have changed since the build.
        if (o.free != 0 || o.owner != player_ || std::llabs(std::int64_t{o.x} - from.x) > range ||
            std::llabs(std::int64_t{o.y} - from.y) > range) {
          continue;
        }
        const std::int32_t d = distance(o.x, o.y, from.x, from.y);
        // Cells are visited row by row, not in slot order, so ties need the slot compare. Without
        // best >= 0, the compare with -1 would decide a distance of exactly range.
        if (d < best_distance || (d == best_distance && best >= 0 && slot < best)) {
          best = slot;
          best_distance = d;
        }
      }
    }
  }
  return best;
}
