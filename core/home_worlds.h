#pragma once

#include <array>
#include <cstdint>

// The four Imperial home systems: fixed positions, and planet 0 of each is an Imperial world.

struct home_world {
  std::int32_t x;
  std::int32_t y;
  const char* name;
};

inline constexpr int home_system_count = 4;

inline constexpr std::array<home_world, home_system_count> home_worlds = {{
    {25050, 25050, "Arconis"},
    {25050, 75050, "Beldarid"},
    {75050, 75050, "Corinthis"},
    {75050, 25050, "Demmerand"},
}};

constexpr bool is_home_world(int system, int planet) {
  return system >= 0 && system < home_system_count && planet == 0;
}
