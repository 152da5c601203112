/*
 * Pins the building rules to worked figures, most of them chosen at the edges where a formula
 * changes or rounds. The tests call the functions directly on small records filled in by hand,
 * with no dock or screen involved. Tables of cases print their input on failure, so a broken row
 * can be told from its neighbours.
 */
#include "drydock/design_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(hull_price, grows_by_the_triangle_and_the_tens) {
  const struct {
    int n;
    // 0 and 1 share the lowest price. At 10 the tens factor goes from 1 to 2, so the price is 100
    // * 2 * 55 = 11000; at 25 it is 100 * 3 * 325 = 97500.
    double price;
  } cases[] = {{0, 100.0}, {1, 100.0}, {2, 300.0}, {8, 3600.0}, {10, 11000.0}, {25, 97500.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(hull_price(c.n), c.price) << c.n;
}

TEST(hull_price, one_more_hull_is_a_third_of_seven_further_on) {
  EXPECT_DOUBLE_EQ(next_hull_price(1, 1.0), 1200.0);
  EXPECT_DOUBLE_EQ(next_hull_price(2, 1.0), 1500.0);
  // A ship of 3 hulls is priced from hull 10, the first with the higher tens factor: 11000 / 3.
  // One of 2 hulls still uses hull 9, 4500 / 3.
  EXPECT_NEAR(next_hull_price(3, 1.0), 3666.67, 0.005);
  EXPECT_DOUBLE_EQ(next_hull_price(1, 0.25), 300.0);
}

TEST(yard_hull_limit, is_the_last_hull_the_yards_can_pay_for) {
  const struct {
    double yards;
    int limit;
  } cases[] = {{0.0, 1}, {300.0, 1}, {301.0, 2}, {1000.0, 3}, {10000.0, 9}, {100000.0, 25}};
  for (const auto& c : cases) EXPECT_EQ(yard_hull_limit(c.yards), c.limit) << c.yards;
}

TEST(terms_of_dock, follow_the_first_place_that_fits) {
  colony_record c;
  // These yards would allow 9 hulls; the 50 expected of the imperial world shows that they are
  // ignored there.
  c.ship_yards = 10000.0;
  const struct {
    std::int16_t owner;
    std::int16_t access;
    dock_kind kind;
    double factor;
    int limit;
  } cases[] = {
      {-3, -2, dock_kind::imperial_world, 1.0, 50}, {4, -1, dock_kind::own_colony, 0.25, 9},
      {4, -2, dock_kind::own_colony, 0.25, 9},      {1, -2, dock_kind::open_colony, 1.0, 9},
      {-2, -2, dock_kind::open_colony, 1.0, 9},     {1, 3, dock_kind::team_colony, 0.5, 9},
  };
  for (const auto& k : cases) {
    c.owner = k.owner;
    c.port_access = k.access;
    // The visiting player is number 4, so the two rows owned by 4 are his own colonies; the one
    // with access -2 shows that ownership wins over an open port.
    const dock_terms t = terms_of_dock(c, 4);
    EXPECT_EQ(t.kind, k.kind) << k.owner;
    EXPECT_DOUBLE_EQ(t.price_factor, k.factor) << k.owner;
    EXPECT_EQ(t.hull_limit, k.limit) << k.owner;
    EXPECT_TRUE(t.has_yards);
  }
}

TEST(terms_of_dock, a_colony_below_one_yard_has_none_but_an_imperial_world_always_has) {
  colony_record c;
  c.owner = 1;
  // Half a yard is below the threshold of 1.0, yet the same colony under the imperial owner number
  // counts as having yards.
  c.ship_yards = 0.5;
  EXPECT_FALSE(terms_of_dock(c, 2).has_yards);
  c.owner = -3;
  EXPECT_TRUE(terms_of_dock(c, 2).has_yards);
}

TEST(recompute_performance, follows_what_is_fitted) {
  struct fitted {
    std::int16_t hulls;
    std::int16_t barge_hulls;
    bool with_barge;
    std::int32_t engine;
    std::int32_t shield_power;
    std::int32_t warp;
    std::int32_t acceleration;
    std::int16_t turn;
    std::int32_t shield_cap;
  };
  // The second and third rows are the same ship with and without its barge: 2000 over 5 hulls
  // gives warp 400, over 4 gives 500. The turn of 37 there is 37.5 cut down.
  const fitted cases[] = {
      {3, 0, false, 2400, 30000, 800, 200, 60, 10000},
      {4, 1, true, 2000, 40000, 400, 100, 30, 8000},
      {4, 1, false, 2000, 40000, 500, 125, 37, 10000},
      {1, 0, false, 150, 50, 150, 37, 11, 50},
      {2, 0, false, 2700, 0, 1350, 337, 101, 0},
  };
  for (const fitted& f : cases) {
    ship_record s;
    s.hulls = f.hulls;
    s.barge_hulls = f.barge_hulls;
    s.engine_power = f.engine;
    s.shield_power = f.shield_power;
    // The fore shield starts at or above each cap and so must end on it. The aft shield starts at
    // 5 and must stay there, except where a ship without shield power has a cap of 0.
    s.fore_shield_level = 10000;
    s.aft_shield_level = 5;
    recompute_performance(s, f.with_barge);
    EXPECT_EQ(s.max_warp, f.warp) << f.engine;
    EXPECT_EQ(s.acceleration, f.acceleration) << f.engine;
    EXPECT_EQ(s.max_turn, f.turn) << f.engine;
    EXPECT_EQ(s.fore_shield_level, f.shield_cap) << f.engine;
    EXPECT_EQ(s.aft_shield_level, std::min(5, f.shield_cap)) << "never raised";
  }
}

TEST(recompute_performance, leaves_a_ship_without_hulls_alone) {
  ship_record s;
  s.engine_power = 500;
  // A recognisable old value: it survives only if the function returns before dividing by the hull
  // count.
  s.max_warp = 7;
  recompute_performance(s, false);
  EXPECT_EQ(s.max_warp, 7);
}

TEST(volume_occupied, counts_each_component_and_every_installed_slot) {
  ship_record s;
  s.engine_power = 2400;
  s.shield_power = 30000;
  s.crew_quarters = 1;
  s.fuel_tanks = 2;
  s.fighter_bays = 1;
  s.missiles = 20;
  s.torpedoes = 5;
  s.probes = 20;
  // 255 marks an empty slot, while 0 is a fitted tube. The launcher code 254 is a damaged one that
  // still takes up its room.
  s.torpedo_tubes = {0, 255, 255, 255};
  s.missile_launchers = {254, 255, 255};
  // 0.6 + 0.3 + 0.1 + 0.5 + 0.3 + 0.02 + 0.01 + 0.06 + 0.25 (a damaged launcher) + 0.2
  EXPECT_NEAR(volume_occupied(s), 2.34, 1e-9);
  EXPECT_EQ(installed_launchers(s), 1);
  EXPECT_EQ(installed_tubes(s), 1);
}

TEST(barge_hulls_needed, rounds_the_barge_size_up) {
  // 0.3 for the bay and 0.1 for the quarters make 0.4, rounded up to 1; four bays make 1.3 and
  // need 2. Ten of each come to exactly 4 and must not spill into a fifth hull.
  EXPECT_EQ(barge_hulls_needed(1, 1), 1);
  EXPECT_EQ(barge_hulls_needed(1, 4), 2);
  EXPECT_EQ(barge_hulls_needed(0, 0), 0);
  EXPECT_EQ(barge_hulls_needed(10, 10), 4);
}

TEST(repair_prices_at, each_kind_of_dock) {
  // One price is taken from each kind of dock; the imperial world and the open colony share the
  // full list.
  EXPECT_DOUBLE_EQ(repair_prices_at(dock_kind::imperial_world).tube, 150.0);
  EXPECT_DOUBLE_EQ(repair_prices_at(dock_kind::own_colony).hull_point, 25.0);
  EXPECT_DOUBLE_EQ(repair_prices_at(dock_kind::open_colony).launcher, 100.0);
  EXPECT_DOUBLE_EQ(repair_prices_at(dock_kind::team_colony).tube, 75.0);
}

}  // namespace
