#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What a computer-controlled ship keeps beside its entry of the flight object table: its
// weapons, shields and hull. It lives only in this node's memory.
struct enemy_record {
  static constexpr std::size_t size = 44;
  std::int16_t object_slot = 0;
  std::array<std::int16_t, 4> tubes = {};
  std::array<std::int16_t, 3> launchers = {};
  std::int32_t reload_clock = 0;
  std::int16_t torpedoes = 0;
  std::int16_t missiles = 0;
  std::int32_t fore_shield_level = 0;
  std::int32_t aft_shield_level = 0;
  std::int32_t shield_power = 0;
  std::uint8_t fore_shields = 0;
  std::uint8_t aft_shields = 0;
  std::int32_t hull_points = 0;
  std::int16_t hulls = 0;
};

// The most computer ships COMPUTER_ENEMIES allows.
inline constexpr int computer_ship_limit = 15;
