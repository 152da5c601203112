/*
 * Checks the row rules against plain records built in memory, with no colony file or screen
 * involved. Four sets of dock terms cover the kinds of dock, and new_ship gives a common starting
 * ship that the tests alter field by field to bring one limit at a time to the front. Expected
 * values are written out as numbers instead of being computed by the code under test.
 */
#include "drydock/yard_rows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

dock_terms terms(dock_kind kind, double factor, int limit) {
  dock_terms t;
  t.kind = kind;
  t.price_factor = factor;
  t.hull_limit = limit;
  return t;
}

// The own colony's factor of 0.25 and the team's 0.5 differ from 1.0, so a price that ignores the
// factor shows up in the table below.
const dock_terms imperial = terms(dock_kind::imperial_world, 1.0, 50);
const dock_terms own = terms(dock_kind::own_colony, 0.25, 9);
const dock_terms open = terms(dock_kind::open_colony, 1.0, 9);
const dock_terms team = terms(dock_kind::team_colony, 0.5, 9);

// Price per unit at an Imperial world, one's own colony, an open and a team-mate's colony,
// the room a unit fills (units per 1.0 of room, 0 for none) and the yard's limit at a yard of
// nine hulls (-1 for none).
struct priced_row {
  int row;
  double imperial, own, open, team;
  double units_per_room;
  int limit_at_nine;
};

// Hulls are left out because unit_price does not price them. The limits follow from nine hulls: 9
// x 9 = 81 for engines, 150 x 9 = 1350 for shields.
const priced_row price_table[] = {
    {engine_row, 1250, 312.5, 1250, 625, 40, 81},
    {shield_row, 25, 6.25, 25, 12.5, 1000, 1350},
    {tanks_row, 2000, 500, 2000, 1000, 4, 5},
    {quarters_row, 300, 75, 300, 150, 10, -1},
    {mercenaries_row, 1, 0, 1, 0.5, 0, -1},
    {bays_row, 1000, 250, 1000, 500, 3.3333333333333335, -1},
    {fighters_row, 300, 0, 300, 150, 0, -1},
    {launchers_row, 1500, 375, 1500, 750, 4, 2},
    {missiles_row, 70, 0, 70, 35, 1000, -1},
    {tubes_row, 2000, 500, 2000, 1000, 5, 2},
    {torpedoes_row, 60, 0, 60, 30, 500, -1},
    {probes_row, 100, 0, 100, 50, 1.0 / 0.003, -1},
};

TEST(yard_rows, prices_room_and_limits_at_each_kind_of_dock) {
  for (const priced_row& p : price_table) {
    const char* name = component(p.row).name;
    EXPECT_DOUBLE_EQ(unit_price(p.row, imperial), p.imperial) << name;
    EXPECT_DOUBLE_EQ(unit_price(p.row, own), p.own) << name;
    EXPECT_DOUBLE_EQ(unit_price(p.row, open), p.open) << name;
    EXPECT_DOUBLE_EQ(unit_price(p.row, team), p.team) << name;
    EXPECT_DOUBLE_EQ(component(p.row).units_per_room, p.units_per_room) << name;
    EXPECT_EQ(yard_limit(p.row, open), p.limit_at_nine) << name;
  }
  // The Imperial yard's 50 hulls would give 50 / 4 = 12, so these two lines test the fixed caps of
  // 3 and 4.
  EXPECT_EQ(yard_limit(launchers_row, imperial), 3);
  EXPECT_EQ(yard_limit(tubes_row, imperial), 4);
  // Seven hulls give 7 / 4 = 1, which shows that the quarter is rounded down.
  EXPECT_EQ(yard_limit(launchers_row, terms(dock_kind::open_colony, 1.0, 7)), 1);
}

// A new ship: three hulls, 24.00 engine power, 300 MW, two tanks, one quarters and one bay,
// one tube and one launcher, 20 missiles, 5 torpedoes and 20 probes.
ship_record new_ship(double credits) {
  ship_record s;
  s.hulls = 3;
  s.hull_points = 300;
  s.engine_power = 2400;
  s.shield_power = 30000;
  s.fuel_tanks = 2;
  s.crew_quarters = 1;
  s.fighter_bays = 1;
  s.missiles = 20;
  s.torpedoes = 5;
  s.probes = 20;
  s.torpedo_tubes = {0, 255, 255, 255};
  s.missile_launchers = {0, 255, 255};
  s.credits = credits;
  return s;
}

TEST(buy_offer, is_the_smallest_of_room_credits_limit_and_stock) {
  colony_record c;
  c.missiles = 100.0;
  c.missiles_threshold = 30.0;
  const ship_record s = new_ship(1e9);                              // 0.66 of room free
  EXPECT_DOUBLE_EQ(buy_offer(engine_row, s, c, imperial), 18.0);    // 14 x 3 - 24
  EXPECT_DOUBLE_EQ(buy_offer(tanks_row, s, c, imperial), 2.0);      // floor(0.66 x 4)
  // The colony holds 100 missiles and keeps 30 back from other players' ships, so 70 are offered.
  // The ship's 0.66 of room would take 660, so stock is what decides.
  EXPECT_DOUBLE_EQ(buy_offer(missiles_row, s, c, imperial), 70.0);  // above the threshold
  EXPECT_DOUBLE_EQ(buy_offer(missiles_row, s, c, own), 100.0);      // all of it at home
  // A yard of seven hulls fits one launcher in total, and the new ship already has it.
  EXPECT_DOUBLE_EQ(buy_offer(launchers_row, s, c, terms(dock_kind::open_colony, 1.0, 7)), 0.0);
  EXPECT_DOUBLE_EQ(buy_offer(mercenaries_row, s, c, imperial), 0.0);  // nothing in stock
  EXPECT_DOUBLE_EQ(buy_offer(hulls_row, s, c, imperial), 0.0);
}

TEST(buy_offer, never_negative_nor_more_than_the_credits_pay_for) {
  colony_record c;
  c.missiles = 10.0;
  c.missiles_threshold = 30.0;
  ship_record s = new_ship(0.0);
  EXPECT_DOUBLE_EQ(buy_offer(engine_row, s, c, imperial), 0.0);
  EXPECT_DOUBLE_EQ(buy_offer(missiles_row, s, c, imperial), 0.0);
  s.credits = 2600.0;
  // 2600 credits pay for two units at 1250, with 100 left over that buy nothing.
  EXPECT_DOUBLE_EQ(buy_offer(engine_row, s, c, imperial), 2.0);
  // Credits that are not a number must end in an offer of 0, not pass through the comparisons as
  // an unlimited one.
  s.credits = std::nan("");
  EXPECT_DOUBLE_EQ(buy_offer(engine_row, s, c, imperial), 0.0);
}

TEST(buy_offer, engine_power_stops_at_fourteen_per_hull) {
  ship_record s = new_ship(1e9);
  s.hulls = 2;
  s.engine_power = 2700;
  s.shield_power = 0;
  s.fuel_tanks = 0;
  // Two hulls allow 28 units and 27 are fitted, so one is left. Shields and tanks were emptied so
  // that room does not become the lower limit.
  EXPECT_DOUBLE_EQ(buy_offer(engine_row, s, colony_record{}, imperial), 1.0);
}

TEST(buy_offer, mercenaries_and_fighters_need_quarters_and_bays) {
  colony_record c;
  c.mercenaries = 1e6;
  c.fighters = 1e6;
  ship_record s = new_ship(1e9);
  s.mercenaries = 1500;
  s.fighters = 60;
  // One quarters houses 2000 mercenaries and 1500 are aboard, leaving 500; one bay takes 100
  // fighters and holds 60, leaving 40.
  EXPECT_DOUBLE_EQ(buy_offer(mercenaries_row, s, c, imperial), 500.0);
  EXPECT_DOUBLE_EQ(buy_offer(fighters_row, s, c, imperial), 40.0);
}

TEST(buy_offer, a_stock_row_never_wraps_its_field) {
  colony_record c;
  c.missiles = 1e6;
  ship_record s = new_ship(1e9);
  // Fifty hulls provide plenty of room, so the 16-bit field is what stops the purchase: 32767 -
  // 32000 = 767.
  s.hulls = 50;
  s.missiles = 32000;
  EXPECT_DOUBLE_EQ(buy_offer(missiles_row, s, c, imperial), 767.0);
}

TEST(sell_limit, keeps_what_the_ship_needs) {
  ship_record s = new_ship(0.0);
  // Both counts sit one above a full unit, where rounding down would give the wrong answer: 2001
  // mercenaries need 2 of 2 quarters, and 101 fighters need 2 of 3 bays.
  s.crew_quarters = 2;
  s.mercenaries = 2001;
  s.fighter_bays = 3;
  s.fighters = 101;
  EXPECT_DOUBLE_EQ(sell_limit(engine_row, s), 21.0);
  EXPECT_DOUBLE_EQ(sell_limit(shield_row, s), 300.0);
  EXPECT_DOUBLE_EQ(sell_limit(tanks_row, s), 1.0);
  EXPECT_DOUBLE_EQ(sell_limit(quarters_row, s), 0.0);
  EXPECT_DOUBLE_EQ(sell_limit(bays_row, s), 1.0);
  EXPECT_DOUBLE_EQ(sell_limit(missiles_row, s), 20.0);
  EXPECT_DOUBLE_EQ(sell_limit(hulls_row, s), 0.0);
  EXPECT_DOUBLE_EQ(sell_limit(launchers_row, s), 0.0);
}

TEST(add_to_ship, engines_and_hulls_set_the_speed_and_launchers_fill_empty_slots) {
  ship_record s = new_ship(0.0);
  add_to_ship(engine_row, s, 3);
  EXPECT_EQ(s.engine_power, 2700);
  // The same power is shared by more hulls after the next purchase: 2700 / 3 = 900 here, then 2700
  // / 4 = 675.
  EXPECT_EQ(s.max_warp, 900);
  add_to_ship(hulls_row, s, 1);
  EXPECT_EQ(s.hulls, 4);
  EXPECT_EQ(s.hull_points, 400);
  EXPECT_EQ(s.max_warp, 675);
  EXPECT_EQ(s.acceleration, 168);
  EXPECT_EQ(s.max_turn, 50);
  // The value 254 differs from the empty marker 255, so that slot must keep it while the two empty
  // ones become 0.
  s.missile_launchers = {254, 255, 255};
  add_to_ship(launchers_row, s, 2);
  EXPECT_EQ(s.missile_launchers, (std::array<std::int16_t, 3>{254, 0, 0}));
}

TEST(hull_refusal, names_what_stands_in_the_way) {
  char text[96];
  ship_record s = new_ship(1e6);
  // With one hull the power is divided by two: 150 gives 75 and is refused, while 200 further down
  // gives exactly 100 and passes.
  s.hulls = 1;
  s.engine_power = 150;
  EXPECT_STREQ(hull_refusal(s, open, text, sizeof text),
               "\aAdding another hull would bring your top velocity below Warp Factor 1.0.");
  s.engine_power = 200;
  EXPECT_EQ(hull_refusal(s, open, text, sizeof text), nullptr);
  s.credits = 1000.0;
  EXPECT_STREQ(hull_refusal(s, open, text, sizeof text),
               "\aYou do not have enough credits.  1200 are required.");
  // The ship is still short of credits here, so this also shows that the yard's limit is checked
  // before the price.
  EXPECT_STREQ(hull_refusal(s, terms(dock_kind::open_colony, 1.0, 1), text, sizeof text),
               "\aThis ship yard does not have the facilities to add another hull.");
}

}  // namespace
