#include "flight/sensor_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>

#include "flight/flight_state.h"
#include "flight/navigation.h"

namespace {

using table = std::array<space_object, flight_object_count>;
constexpr std::int16_t player = 3;

// The plain way: every entry of the table in order, the first nearest kept.
int scan_nearest(const table& objects, const space_object& from) {
  int nearest = -1;
  std::int32_t nearest_distance = sensor_grid::range;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& o = objects[static_cast<std::size_t>(slot)];
    if (o.free != 0 || o.owner != player) continue;
    if (std::llabs(std::int64_t{o.x} - from.x) > sensor_grid::range ||
        std::llabs(std::int64_t{o.y} - from.y) > sensor_grid::range) {
      continue;
    }
    const std::int32_t d = distance(o.x, o.y, from.x, from.y);
    if (d < nearest_distance) {
      nearest = slot;
      nearest_distance = d;
    }
  }
  return nearest;
}

// Coordinates bunched around a few points, the cells' borders and the frames' edges, at offsets
// that put objects exactly at, just inside and just outside the range and at equal distances;
// a few lie outside the frames, as a damaged record may hold.
class bunched_world {
 public:
  explicit bunched_world(unsigned seed) : random_(seed) {}

  std::int32_t coordinate() {
    static constexpr std::int32_t bases[] = {0, 8191, 8192, 16384, 50000, 90000, 99940};
    static constexpr std::int32_t offsets[] = {0,     1,    -1,    3600, -3600, 5099,  -5099, 5100,
                                               -5100, 5101, -5101, 2550, 8192,  -8193, 12000};
    if (pick(40) == 0) return pick(2) == 0 ? -20000 : 130000;
    return bases[pick(std::size(bases))] + offsets[pick(std::size(offsets))];
  }

  space_object object() {
    space_object o;
    o.x = coordinate();
    o.y = coordinate();
    o.free = pick(5) == 0 ? 1 : 0;
    o.owner = pick(3) == 0 ? static_cast<std::int16_t>(400 + pick(500)) : player;
    return o;
  }

  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  std::mt19937 random_;
};

TEST(sensor_grid, finds_what_a_scan_of_the_whole_table_finds) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    bunched_world world(seed);
    table objects;
    for (space_object& o : objects) o = world.object();
    sensor_grid grid;
    grid.build(objects, player);
    for (int round = 0; round < 3; ++round) {
      for (int look = 0; look < 40; ++look) {
        const space_object from = world.object();
        ASSERT_EQ(grid.nearest(objects, from), scan_nearest(objects, from))
            << "seed " << seed << " round " << round << " from " << from.x << "," << from.y;
      }
      // Between builds entries are freed and handed to other owners' objects.
      for (int change = 0; change < 30; ++change) {
        space_object& o = objects[world.pick(objects.size())];
        if (world.pick(2) == 0) {
          o.free = 1;
        } else if (o.free != 0) {
          o.free = 0;
          o.owner = 950;
        }
      }
    }
  }
}

}  // namespace
