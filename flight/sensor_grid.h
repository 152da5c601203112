#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/records.h"

// The computer ships' sensors: one player's objects in the flight object table, filed by where
// they stand, so that each ship looks only at the cells around it instead of at the whole
// table. Built once per world tick after the objects moved; until the next build entries may be
// freed or handed to other owners' objects, but no object of the player may appear or move.
class sensor_grid {
 public:
  static constexpr std::int32_t range = 5100;

  // Files every used entry owned by player.
  void build(std::span<const space_object> objects, std::int16_t player);
  // The entry of the nearest object of the player still in use that lies within range of from
  // on both axes and at a distance below range, the lowest entry among equals; -1 when none.
  // Raw coordinates are compared whatever frame each object is in.
  int nearest(std::span<const space_object> objects, const space_object& from) const;

 private:
  // Cells as wide as the range, so that the three cells around a point on each axis hold
  // everything within range of it; 20 of them span the frames' 0-99940.
  static constexpr std::int32_t cell_width = range;
  static constexpr int cells_per_axis = 20;
  static constexpr int cell_count = cells_per_axis * cells_per_axis;
  static constexpr std::size_t entry_limit = 255;
  static constexpr std::uint8_t none = 255;

  static int cell_of(std::int32_t coordinate);

  std::int16_t player_ = 0;
  // Each cell's entries in table order: its first, then each one's next, up to none.
  std::array<std::uint8_t, cell_count> first_;
  std::array<std::uint8_t, entry_limit> next_;
};
