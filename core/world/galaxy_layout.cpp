/*
 * Draws star systems from dice. make_system rolls the number of planets, then builds them from the
 * inside out, handing the orbit tracker from one to the next and numbering the habitable ones as
 * colonies. Star positions come from a grid that holds one star per cell. The order of the rolls
 * is part of the result: with the same dice, a moved or added roll changes what follows it.
 */
#include "core/world/galaxy_layout.h"

#include <algorithm>
#include <cstdlib>

#include "core/home_worlds.h"
#include "door/door.h"

namespace {

constexpr int cells_per_side = 1000;
constexpr std::int32_t cell_size = 100;
constexpr std::int32_t system_centre = 50000;

int roll(int sides) { return roll_dice(1, sides); }

std::int16_t small(int value) { return static_cast<std::int16_t>(value); }

// Puts the planet at a random angle on the circle of its orbit around the star.
void place_in_orbit(planet_entry& planet, const angle_tables& angles) {
  const std::int32_t radius = 2 * (planet.orbit + 50);
  const auto angle = static_cast<std::size_t>(roll(360) - 1);
  // The table entries are whole hundredths: orbit 100 has radius 300, and a sine of -99 gives x =
  // 50000 - 297 = 49703. Dividing y by -100 puts angle 0 at the smaller y.
  planet.x = angles.sine[angle] * radius / 100 + system_centre;
  planet.y = angles.cosine[angle] * radius / -100 + system_centre;
}

std::int32_t draw_orbit(std::int32_t tracker) {
  // A roll is at least 1, so orbits strictly grow within a system.
  std::int32_t orbit = tracker + roll(250);
  // One planet in a hundred lies far beyond its inner neighbour.
  if (random_value() % 100 == 1) orbit += roll(500);
  return orbit;
}

double draw_gravity() {
  // The base range is 0.1 to 4.5; the nested rolls below can add up to 15 more, also on top of a
  // reset to 1.0.
  double gravity = roll(45) * 0.1;
  if (roll(50) == 1) gravity = 1.0;
  if (roll(50) < 3) {
    gravity += 5.0;
    if (roll(30) < 3) {
      gravity += 5.0;
      if (roll(10) < 3) gravity += 5.0;
    }
  }
  return gravity;
}

std::int16_t draw_atmosphere(double gravity) {
  if (gravity < 0.3) return atmosphere_none;
  if (gravity < 0.7) return atmosphere_mildly_toxic;
  if (gravity > 5.0) return atmosphere_fuel;
  // This die is rolled for gravity from 0.7 to 5.0 alone, so the number of draws depends on the
  // gravity.
  return roll(3) == 1 ? atmosphere_poisonous : atmosphere_breathable;
}

// Inner planets are scorched on one side or hot all over; outer ones are cold.
void draw_temperatures(planet_entry& planet) {
  int low = roll(60) - 30;
  int high = roll(60) + 70;
  if (planet.orbit < 80) {
    const int heat = 370 - 4 * planet.orbit;
    // Orbit 10 has heat 330: a 1 turns a low of 1 into -329, while a 2 would raise it to 331.
    low += roll(2) == 1 ? -heat : heat;
    high += heat;
  } else if (planet.orbit > 200) {
    const int chill = planet.orbit / 5;
    low -= chill;
    high -= chill;
  }
  planet.temp_min = small(low);
  planet.temp_max = small(high);
}

double gravity_effect(double h, double gravity) {
  // Comfortable gravity sets 90 whatever h was, so this effect has to be applied before the
  // others.
  if (gravity > 0.74 && gravity < 1.26) return 90.0;
  if (gravity < 0.75) return h - (10.0 - 10.0 * gravity);
  return h - 20.0 * gravity;
}

double temperature_effect(double h, const planet_entry& planet) {
  // Cold is tested before heat, so a planet with both extremes loses points for the cold alone:
  // -60 to 200 costs 10.
  if (planet.temp_min > -51 && planet.temp_max < 130) return h + 15.0;
  if (planet.temp_min < -50) return h + (planet.temp_min + 50);
  return h - (planet.temp_max - 130);
}

double atmosphere_effect(std::int16_t atmosphere) {
  switch (atmosphere) {
    case atmosphere_none:
      return -25.0;
    case atmosphere_breathable:
      return 15.0;
    case atmosphere_poisonous:
      return -75.0;
    // Covers the fuel and mildly toxic atmospheres.
    default:
      return -50.0;
  }
}

}  // namespace

star_cells::star_cells() : taken_(static_cast<std::size_t>(cells_per_side) * cells_per_side) {}

bool star_cells::take(const star_position& position) {
  // Both coordinates must lie in 0 to 99999; 25050 falls in column 250.
  const auto column = static_cast<std::size_t>(position.x / cell_size);
  const auto row = static_cast<std::size_t>(position.y / cell_size);
  const std::size_t cell = row * cells_per_side + column;
  if (taken_[cell]) return false;
  taken_[cell] = true;
  return true;
}

star_position home_system_position(int system) {
  const home_world& home = home_worlds[static_cast<std::size_t>(system)];
  return {home.x, home.y};
}

star_position draw_free_position(star_cells& cells) {
  // Ends only if a free cell is left. Results are cell centres from 50 to 99950.
  for (;;) {
    const std::int32_t x = (roll(cells_per_side) - 1) * cell_size + cell_size / 2;
    const std::int32_t y = (roll(cells_per_side) - 1) * cell_size + cell_size / 2;
    if (cells.take({x, y})) return {x, y};
  }
}

planet_entry make_home_world(const angle_tables& angles, std::int32_t& tracker) {
  planet_entry planet;
  planet.exists = 1;
  planet.orbit = 100;
  // The next planet is drawn outward from here.
  tracker = planet.orbit;
  planet.rotation = small(roll(20) + 355);
  place_in_orbit(planet, angles);
  planet.gravity = 1.0;
  planet.atmosphere = atmosphere_breathable;
  planet.temp_min = small(roll(15) - 1);
  planet.temp_max = small(roll(15) + 94);
  planet.metal_content = roll(250) * 0.1 + 50.0;
  planet.habitability = 100.0;
  return planet;
}

planet_entry make_planet(const angle_tables& angles, std::int32_t& tracker) {
  planet_entry planet;
  planet.exists = 1;
  planet.orbit = draw_orbit(tracker);
  tracker = planet.orbit;
  // The day shortens by one for 20 units of orbit, down to 5: a roll of 50 at orbit 170 gives 49 -
  // 8 = 41.
  planet.rotation = small(std::max(roll(270) - 1 + planet.orbit / -20, 5));
  place_in_orbit(planet, angles);
  planet.gravity = draw_gravity();
  planet.atmosphere = draw_atmosphere(planet.gravity);
  draw_temperatures(planet);
  planet.metal_content = roll(900) * 0.1 + 5.0;
  // Must come last, as it reads the gravity, atmosphere, temperatures and metal set above.
  planet.habitability = planet_habitability(planet);
  return planet;
}

double planet_habitability(const planet_entry& planet) {
  double h = gravity_effect(75.0, planet.gravity);
  h = temperature_effect(h, planet);
  h += atmosphere_effect(planet.atmosphere);
  h -= planet.metal_content / 6;
  return std::clamp(h, 0.0, 100.0);
}

star_system make_system(int number, const angle_tables& angles, std::int16_t& colony_count) {
  star_system system;
  system.number = small(number);
  // This is the last planet's index: a 1 gives 3, so four planets. A 6 gives 8, past the end of
  // the array, and the loop bound keeps it at eight.
  const int last = roll(6) + 2;
  std::int32_t tracker = 0;
  for (int j = 0; j < planets_per_system; ++j) {
    planet_entry& planet = system.planets[static_cast<std::size_t>(j)];
    // Set before the skip so that missing planets have it too.
    planet.colony = no_colony;
    if (j > last) continue;
    planet =
        is_home_world(number, j) ? make_home_world(angles, tracker) : make_planet(angles, tracker);
    // The assignment above replaced the whole entry, so colony is set again; the planet gets the
    // count as it was before the increment.
    planet.colony = planet.habitability > 0.9 ? colony_count++ : no_colony;
  }
  return system;
}
