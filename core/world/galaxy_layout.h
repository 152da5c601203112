#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/records.h"

// The random make-up of a new galaxy: star positions, planets and their properties. Every
// number comes from roll_dice (and one plain random_value draw), so fixing the dice fixes
// the galaxy. Nothing here touches a file or the screen.

inline constexpr std::int16_t atmosphere_none = 0;
inline constexpr std::int16_t atmosphere_breathable = 1;
inline constexpr std::int16_t atmosphere_fuel = 2;
inline constexpr std::int16_t atmosphere_mildly_toxic = 3;
inline constexpr std::int16_t atmosphere_poisonous = 4;

// Which of the galaxy's 1000 x 1000 cells already hold a star.
class star_cells {
 public:
  star_cells();
  // Takes the cell at position; false when a star is there already.
  bool take(const star_position& position);

 private:
  std::vector<bool> taken_;
};

// The fixed position of a home system.
star_position home_system_position(int system);
// A random cell centre that no earlier star holds, drawn again until it is free; taken.
star_position draw_free_position(star_cells& cells);

// Planet 0 of a home system; the orbit tracker becomes its orbit.
planet_entry make_home_world(const angle_tables& angles, std::int32_t& tracker);
// Any other planet, orbiting outside the tracker, which moves out to it.
planet_entry make_planet(const angle_tables& angles, std::int32_t& tracker);
// How well colonists could live on the planet, 0 to 100, from its gravity, temperatures,
// atmosphere and metal content.
double planet_habitability(const planet_entry& planet);
// System number with four to eight planets; every planet habitable above 0.9 gets the next
// colony number from colony_count. Missing planets have no colony.
star_system make_system(int number, const angle_tables& angles, std::int16_t& colony_count);
