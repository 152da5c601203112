/*
 * Checks the repair facilities and the Assault Barge screens against a ship and colony stored
 * through the fixture. Input is queued first: an answer where one is asked for, then a space for
 * the closing key prompt, while the barge item screen is left with escape. Ship and colony results
 * are read back from the stored records, so a change left in memory alone would not count.
 */
#include "drydock/repairs.h"

#include <gtest/gtest.h>

#include "drydock/barge.h"
#include "drydock/dock_test_fixture.h"

namespace {

class repairs_test : public dock_test {};

TEST_F(repairs_test, one_point_of_hull_damage_is_told_in_the_singular) {
  ship_record s = new_ship(1000.0);
  s.hull_points = 299;
  dock_at(imperial_world(), s);
  line.type("\r ");
  repair_hull(visit_of_current_colony());
  const std::string shown = screen();
  EXPECT_NE(shown.find("You have 1 point of hull damage that needs repair."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("How many do you want to repair (0-1) [default = 1]?"), std::string::npos);
  const ship_record after = stored_roster(player).ship;
  EXPECT_EQ(after.hull_points, 300);
  // One point at the Imperial price of 100.
  EXPECT_DOUBLE_EQ(after.credits, 900.0);
}

TEST_F(repairs_test, hull_repairs_stop_at_what_the_credits_pay_for) {
  ship_record s = new_ship(260.0);
  // 100 of 300 points leaves 200 damaged, so the answer of 11 is refused for the credits and not
  // for the damage.
  s.hull_points = 100;
  dock_at(colony_of(player, 1000.0), s);
  line.type("11\r ");
  repair_hull(visit_of_current_colony());
  EXPECT_NE(line.sent().find("You can't afford that!"), std::string::npos);
  EXPECT_EQ(stored_roster(player).ship.hull_points, 100);
}

TEST_F(repairs_test, tubes_are_offered_as_many_as_the_credits_buy) {
  // Less than one tube costs, so the default becomes 0; Enter accepts it, and the screen reports 0
  // repaired and not a refusal.
  ship_record s = new_ship(50.0);
  // 254 is the damaged code; 0 and 255 are not counted.
  s.torpedo_tubes = {254, 254, 0, 255};
  dock_at(imperial_world(), s);
  line.type("\r ");
  repair_tubes(visit_of_current_colony());
  const std::string shown = screen();
  EXPECT_NE(shown.find("You have 2 tubes which need repair."), std::string::npos) << shown;
  EXPECT_NE(shown.find("You can afford to repair 0."), std::string::npos);
  EXPECT_NE(shown.find("0 torpedo tubes repaired."), std::string::npos);
}

TEST_F(repairs_test, one_launcher_of_two_mends_the_first_damaged_slot) {
  ship_record s = new_ship(1000.0);
  s.missile_launchers = {0, 254, 254};
  dock_at(imperial_world(), s);
  line.type("1\r ");
  repair_launchers(visit_of_current_colony());
  EXPECT_NE(screen().find("1 missile launcher repaired."), std::string::npos);
  const ship_record after = stored_roster(player).ship;
  EXPECT_EQ(after.missile_launchers, (std::array<std::int16_t, 3>{0, 0, 254}));
  EXPECT_DOUBLE_EQ(after.credits, 900.0);
}

TEST_F(repairs_test, nothing_to_mend) {
  dock_at(imperial_world(), new_ship(0.0));
  // Without damage no count is asked, so one key for the closing prompt is enough.
  line.type(" ");
  repair_launchers(visit_of_current_colony());
  EXPECT_NE(screen().find("No missile launcher repairs are needed."), std::string::npos);
}

class barge_test : public dock_test {};

TEST_F(barge_test, a_small_colony_cannot_build_one_but_an_imperial_world_always_can) {
  colony_record c = colony_of(3, 0.0);
  c.ship_yards = hull_price(25) - 1.0;  // a yard of 24 hulls
  dock_at(c, new_ship(1e6));
  // The refusal comes before any question, so just the closing key is typed.
  line.type(" ");
  install_barge(visit_of_current_colony());
  EXPECT_NE(screen().find("This colony is not large enough to build an Assault Barge."),
            std::string::npos);

  dock_at(imperial_world(), new_ship(600000.0));
  line.type("Y ");
  install_barge(visit_of_current_colony());
  EXPECT_NE(screen().find("OK, the Assault Barge installation is complete."), std::string::npos);
  const ship_record s = stored_roster(player).ship;
  // The barge costs 500000, and the last check shows that the colony's treasury gets none of it.
  EXPECT_DOUBLE_EQ(s.credits, 100000.0);
  EXPECT_EQ(s.barge_hulls, 1);
  EXPECT_EQ(s.barge_crew_quarters, 1);
  EXPECT_EQ(s.barge_fighter_bays, 1);
  EXPECT_EQ(s.barge_planet, 0);
  EXPECT_DOUBLE_EQ(stored_colony(0).metals, 0.0);
}

TEST_F(barge_test, bays_grow_the_barge_and_fighters_fill_them) {
  ship_record s = new_ship(10000.0);
  s.barge_hulls = 1;
  s.barge_crew_quarters = 1;
  s.barge_fighter_bays = 1;
  s.barge_planet = 0;
  dock_at(imperial_world(), s);
  // Two steps down from crew quarters, past mercenaries, reach the bays.
  line.type("22\r3\r");  // three more fighter bays
  line.type("2\r\r");    // the fighters they hold, as many as the credits pay for
  line.type("\x1b");
  barge_items(visit_of_current_colony());
  const ship_record after = stored_roster(player).ship;
  EXPECT_EQ(after.barge_fighter_bays, 4);
  // The added bays take the barge from one hull to two.
  EXPECT_EQ(after.barge_hulls, 2);
  // After the bays 5500 credits are left; 5500 / 300 is 18.3, so 18 fighters are bought and 100
  // credits remain.
  EXPECT_EQ(after.barge_fighters, 18);  // (10000 - 4500) / 300
  EXPECT_NEAR(after.credits, 10000.0 - 4500.0 - 18 * 300.0, 1e-9);
  // Power of 2400 over the ship's three hulls and the barge's two gives 480, shown as 4.8.
  EXPECT_NE(screen().find("Max Warp Factor (with Barge):   4.8"), std::string::npos) << screen();
  EXPECT_DOUBLE_EQ(stored_colony(0).fighters, 1000000.0 - 18);
}

TEST_F(barge_test, without_yards_only_mercenaries_and_fighters_are_sold) {
  // A value of 0.5 counts as having no yards, while the stocks can still be sold.
  colony_record c = colony_of(player, 0.5);
  c.mercenaries = 300.0;
  ship_record s = new_ship(0.0);
  s.barge_hulls = 1;
  s.barge_crew_quarters = 1;
  s.barge_fighter_bays = 1;
  s.barge_planet = 1;
  dock_at(c, s);
  line.type("\r");     // quarters: no yards here
  line.type("2\r\r");  // mercenaries, free at one's own colony
  line.type("\x1b");
  barge_items(visit_of_current_colony());
  EXPECT_NE(line.sent().find("\aThere are no ship yards here."), std::string::npos);
  // The owner is offered the whole stock, so all 300 go although the ship has no credits.
  EXPECT_EQ(stored_roster(player).ship.barge_mercenaries, 300);
  EXPECT_DOUBLE_EQ(stored_colony(1).mercenaries, 0.0);
}

}  // namespace
