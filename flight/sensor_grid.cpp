#include "flight/sensor_grid.h"

#include <algorithm>
#include <cstdlib>

#include "flight/navigation.h"

namespace {

struct filing {
  std::uint8_t entry;
  std::uint16_t cell;
};

}  // namespace

int sensor_grid::cell_of(std::int32_t coordinate) {
  static_assert(frame_wrap / cell_width == cells_per_axis - 1);
  return std::clamp(coordinate / cell_width, 0, cells_per_axis - 1);
}

void sensor_grid::build(std::span<const space_object> objects, std::int16_t player) {
  player_ = player;
  std::array<filing, entry_limit> found;
  std::size_t count = 0;
  const std::size_t entries = std::min(objects.size(), entry_limit);
  for (std::size_t slot = 0; slot < entries; ++slot) {
    const space_object& o = objects[slot];
    if (o.free != 0 || o.owner != player) continue;
    found[count++] = {static_cast<std::uint8_t>(slot),
                      static_cast<std::uint16_t>(cell_of(o.y) * cells_per_axis + cell_of(o.x))};
  }
  std::array<std::uint16_t, cell_count + 1> ends = {};
  for (std::size_t i = 0; i < count; ++i) ++ends[found[i].cell + 1u];
  for (int c = 0; c < cell_count; ++c) ends[c + 1u] += ends[c];
  first_ = ends;
  for (std::size_t i = 0; i < count; ++i) filed_[ends[found[i].cell]++] = found[i].entry;
}

int sensor_grid::nearest(std::span<const space_object> objects, const space_object& from) const {
  int best = -1;
  std::int32_t best_distance = range;
  const int column = cell_of(from.x);
  const int row = cell_of(from.y);
  for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells_per_axis - 1); ++r) {
    for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cells_per_axis - 1); ++c) {
      const auto cell = static_cast<std::size_t>(r * cells_per_axis + c);
      for (std::size_t i = first_[cell]; i < first_[cell + 1]; ++i) {
        const int slot = filed_[i];
        const space_object& o = objects[static_cast<std::size_t>(slot)];
        if (o.free != 0 || o.owner != player_ || std::llabs(std::int64_t{o.x} - from.x) > range ||
            std::llabs(std::int64_t{o.y} - from.y) > range) {
          continue;
        }
        const std::int32_t d = distance(o.x, o.y, from.x, from.y);
        if (d < best_distance || (d == best_distance && best >= 0 && slot < best)) {
          best = slot;
          best_distance = d;
        }
      }
    }
  }
  return best;
}
