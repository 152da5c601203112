/*
 * Scripts the dice so that the random layout code gives known planets, systems and star positions.
 * The scripts list draws in the order the code takes them, so a changed order of rolls there needs
 * new scripts here. Planets are checked field by field, habitability at its band edges, and whole
 * systems for planet counts and colony numbers.
 */
#include "core/world/galaxy_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "tests/support/dice.h"

namespace {

constexpr int jump = 1;     // the plain draw that sends a planet far out
constexpr int no_jump = 0;  // any other

angle_tables tables() {
  angle_tables t;
  compute_angle_tables(t);
  return t;
}

// One planet to build: home selects make_home_world over make_planet, and tracker is the orbit of
// the planet inside it.
struct planet_case {
  const char* what;
  bool home;
  std::int32_t tracker;
  // For make_planet the order is orbit, plain draw, jump size if it jumps, rotation, angle,
  // gravity, reset to 1.0, extra gravity, atmosphere if rolled, low, high, side if the orbit is
  // below 80, metal. A home world takes rotation, angle, low, high and metal.
  std::vector<int> draws;
  // Expected fields.
  std::int32_t orbit, x, y;
  std::int16_t rotation;
  double gravity;
  std::int16_t atmosphere, temp_min, temp_max;
  double metal, habitability;
};

// The home world's values follow from its five rolls: rotation 20 + 355, low 15 - 1, high 1 + 94
// and metal 25 + 50. The scorched planet's habitability would be far below zero, 279 points being
// lost to the low of -329, and is clamped to 0.
const planet_case planet_cases[] = {
    {"home world at 270 degrees",
     true,
     0,
     {face(20), face(271), face(15), face(1), face(250)},
     100,
     49703,
     50000,
     375,
     1.0,
     atmosphere_breathable,
     14,
     95,
     75.0,
     100.0},
    // Orbit 10: 330 degrees off both ends of the range; rotation 99 + 10 / -20.
    {"scorched inner planet",
     false,
     0,
     {face(10), no_jump, face(100), face(91), face(10), face(2), face(40), face(2), face(31),
      face(20), face(1), face(300)},
     10,
     50118,
     50000,
     99,
     1.0,
     atmosphere_breathable,
     -329,
     420,
     35.0,
     0.0},
    // Orbit 79 heats by 54: 90 (gravity) - 4 (too hot) + 15 (air) - 11 / 6 (metal).
    {"hot inner planet",
     false,
     0,
     {face(79), no_jump, face(1), face(1), face(8), face(50), face(50), face(3), face(31), face(10),
      face(2), face(60)},
     79,
     50000,
     49742,
     5,
     0.8,
     atmosphere_breathable,
     55,
     134,
     11.0,
     99.0 + 1.0 / 6},
    // Orbit 50 + 100 + 20 = 170: 75 - 5 (light) + 15 (mild) - 50 (toxic) - 20 / 6 (metal).
    {"far jump to a light toxic planet",
     false,
     50,
     {face(100), jump, face(20), face(50), face(1), face(5), face(5), face(3), face(10), face(30),
      face(150)},
     170,
     50000,
     49560,
     41,
     0.5,
     atmosphere_mildly_toxic,
     -20,
     100,
     20.0,
     31.0 + 2.0 / 3},
    // Gravity 0.2, reset to 1.0, then three times heavier by 5; orbit 550 cools by 110.
    {"cold outer gas giant",
     false,
     300,
     {face(250), 50, face(10), face(181), face(2), face(1), face(1), face(2), face(1), face(1),
      face(60), face(900)},
     550,
     50000,
     51188,
     5,
     16.0,
     atmosphere_fuel,
     -139,
     20,
     95.0,
     0.0},
};

TEST(galaxy_layout, planets_from_fixed_rolls) {
  const angle_tables angles = tables();
  for (const planet_case& c : planet_cases) {
    SCOPED_TRACE(c.what);
    // Has to exist before the planet is made, since the rolls are taken inside that call.
    scripted_dice dice(c.draws);
    std::int32_t tracker = c.tracker;
    const planet_entry p = c.home ? make_home_world(angles, tracker) : make_planet(angles, tracker);
    // An extra or skipped roll would shift the later ones, so the count is checked as well as the
    // fields.
    EXPECT_EQ(dice.used(), c.draws.size()) << "rolls taken";
    EXPECT_EQ(p.exists, 1);
    EXPECT_EQ(p.orbit, c.orbit);
    // The tracker must move out to the new orbit, or the next planet could lie inside this one.
    EXPECT_EQ(tracker, c.orbit);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.rotation, c.rotation);
    EXPECT_DOUBLE_EQ(p.gravity, c.gravity);
    EXPECT_EQ(p.atmosphere, c.atmosphere);
    EXPECT_EQ(p.temp_min, c.temp_min);
    EXPECT_EQ(p.temp_max, c.temp_max);
    EXPECT_DOUBLE_EQ(p.metal_content, c.metal);
    // The metal term divides by 6, so the expected values are not exact in binary.
    EXPECT_NEAR(p.habitability, c.habitability, 1e-9);
  }
}

TEST(galaxy_layout, habitability_at_the_edges_of_its_bands) {
  struct edge {
    double gravity;
    std::int16_t temp_min, temp_max, atmosphere;
    double metal, expected;
  };
  // The pairs straddle the limits. Gravity 0.74 still counts as light and costs 2.6, while 0.745
  // is comfortable; 1.26 is already heavy and costs 25.2. A low of -50 keeps the bonus of 15 and
  // -51 loses it plus one point; a high of 130 loses the bonus alone. The breathable row reaches
  // 120 and is clamped to 100, and the row with gravity 4.5 falls below 0.
  const edge edges[] = {
      {0.74, 0, 100, atmosphere_none, 0.0, 75.0 - 2.6 + 15.0 - 25.0},
      {0.745, 0, 100, atmosphere_none, 0.0, 80.0},
      {1.25, 0, 100, atmosphere_none, 0.0, 80.0},
      {1.26, 0, 100, atmosphere_none, 0.0, 75.0 - 25.2 + 15.0 - 25.0},
      {1.0, -50, 129, atmosphere_none, 0.0, 80.0},
      {1.0, -51, 129, atmosphere_none, 0.0, 90.0 - 1.0 - 25.0},
      {1.0, -50, 130, atmosphere_none, 0.0, 90.0 - 25.0},
      {1.0, -60, 200, atmosphere_none, 0.0, 90.0 - 10.0 - 25.0},
      {1.0, 0, 100, atmosphere_poisonous, 6.0, 90.0 + 15.0 - 75.0 - 1.0},
      {1.0, 0, 100, atmosphere_fuel, 0.0, 55.0},
      {1.0, 0, 100, atmosphere_breathable, 0.0, 100.0},
      {1.0, 0, 100, atmosphere_poisonous, 95.0, 14.166666666666668},
      {4.5, 0, 100, atmosphere_poisonous, 95.0, 0.0},
  };
  for (const edge& e : edges) {
    planet_entry p;
    p.gravity = e.gravity;
    p.temp_min = e.temp_min;
    p.temp_max = e.temp_max;
    p.atmosphere = e.atmosphere;
    p.metal_content = e.metal;
    EXPECT_NEAR(planet_habitability(p), e.expected, 1e-9)
        << "gravity " << e.gravity << ", temperatures " << e.temp_min << " to " << e.temp_max
        << ", atmosphere " << e.atmosphere;
  }
}

TEST(galaxy_layout, systems_have_four_to_eight_planets) {
  const angle_tables angles = tables();
  // Rolls 5 and 6 both give eight planets, because the array has no room for a ninth.
  const struct {
    int roll;
    int planets;
  } counts[] = {{1, 4}, {2, 5}, {4, 7}, {5, 8}, {6, 8}};
  for (const auto& count : counts) {
    // Only the first roll is scripted, as the planets' own properties do not matter here.
    scripted_dice dice({face(count.roll)});
    std::int16_t colonies = 0;
    const star_system s = make_system(500, angles, colonies);
    EXPECT_EQ(s.number, 500);
    for (int j = 0; j < planets_per_system; ++j) {
      const planet_entry& p = s.planets[static_cast<std::size_t>(j)];
      EXPECT_EQ(p.exists, j < count.planets ? 1 : 0) << "roll " << count.roll << " planet " << j;
      if (p.exists == 0) {
        EXPECT_EQ(p.colony, no_colony);
      }
    }
  }
}

TEST(galaxy_layout, habitable_planets_take_the_next_colony_numbers) {
  const angle_tables angles = tables();
  // Home world; then orbit 100 + 100 + 20 = 220, a light toxic planet cooled by 44, just
  // habitable: 70 - 14 (cold) - 50 (toxic) - 20 / 6; then heavy gas giants (all dice 1).
  scripted_dice dice({face(1), face(20), face(271), face(15), face(1), face(250), face(100), jump,
                      face(20), face(50), face(1), face(5), face(5), face(3), face(10), face(30),
                      face(150)});
  // Starting at 5 shows that numbering goes on from the caller's count instead of from 0.
  std::int16_t colonies = 5;
  const star_system s = make_system(1, angles, colonies);
  EXPECT_DOUBLE_EQ(s.planets[0].habitability, 100.0);
  EXPECT_EQ(s.planets[0].colony, 5);
  EXPECT_EQ(s.planets[1].orbit, 220);
  // The low roll of 10 gives -20, and the chill of 220 / 5 = 44 takes it to -64.
  EXPECT_EQ(s.planets[1].temp_min, -64);
  EXPECT_NEAR(s.planets[1].habitability, 2.0 + 2.0 / 3, 1e-9);
  EXPECT_EQ(s.planets[1].colony, 6);
  EXPECT_EQ(s.planets[2].atmosphere, atmosphere_fuel);
  // An uninhabitable planet uses up no number, so two colonies move the count from 5 to 7.
  EXPECT_EQ(s.planets[2].colony, no_colony);
  EXPECT_EQ(s.planets[3].colony, no_colony);
  // The first roll of 1 ends the system at planet 3.
  EXPECT_EQ(s.planets[4].exists, 0);
  EXPECT_EQ(colonies, 7);
}

TEST(galaxy_layout, stars_never_share_a_cell) {
  star_cells cells;
  ASSERT_TRUE(cells.take(home_system_position(0)));
  // The first draw lands on the home system's cell (250, 250) and is drawn again.
  scripted_dice dice({face(251), face(251), face(1), face(1000)});
  const star_position p = draw_free_position(cells);
  // A face of 1 is cell 0 with its centre at 50; a face of 1000 is cell 999 with its centre at
  // 99950.
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 99950);
  // draw_free_position has already taken the cell it returned.
  EXPECT_FALSE(cells.take(p));
  EXPECT_FALSE(cells.take({25050, 25050}));
  // Same column as the home system but one row further, so the cell is free.
  EXPECT_TRUE(cells.take({25050, 25150}));
}

}  // namespace
