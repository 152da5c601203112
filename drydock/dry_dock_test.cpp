/*
 * Drives the dock menu with typed keys and checks what is sent to the screen and what ends up in
 * the stored roster. Keys are queued before dry_dock runs, so each string must end in a way out.
 * The barge test carries one ship through three dockings, each after the first starting from the
 * record the last one stored.
 */
#include "drydock/dry_dock.h"

#include <gtest/gtest.h>

#include "drydock/dock_test_fixture.h"

namespace {

class dry_dock_test : public dock_test {};

TEST_F(dry_dock_test, leaving_refuels_and_tells_which_way_out) {
  ship_record s = new_ship(0.0);
  s.fuel = 17;
  s.fuel_tanks = 3;
  dock_at(imperial_world(), s);
  line.type("R");
  EXPECT_FALSE(dry_dock());
  EXPECT_EQ(stored_roster(player).ship.fuel, 750000);
  line.type("E");
  EXPECT_TRUE(dry_dock());
  const std::string shown = screen();
  EXPECT_NE(shown.find("I M P E R I A L   D R Y   D O C K"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Install Assault Barge Hookups"), std::string::npos);
}

TEST_F(dry_dock_test, escape_stores_the_ship_and_the_menu_goes_on_after_no) {
  dock_at(colony_of(2, 1000.0), new_ship(0.0));
  // Changed in memory after docking, so the 77 on disk must come from a store made during the
  // visit.
  game().roster.ship.credits = 77.0;
  // Escape, N to the exit question, then R to leave.
  line.type("\x1bNR");
  EXPECT_FALSE(dry_dock());
  EXPECT_NE(line.sent().find("Do you wish to exit now"), std::string::npos);
  EXPECT_NE(screen().find("C O L O N I A L   D R Y   D O C K"), std::string::npos);
  EXPECT_DOUBLE_EQ(stored_roster(player).ship.credits, 77.0);
}

TEST_F(dry_dock_test, the_barge_items_follow_where_the_barge_is) {
  ship_record s = new_ship(0.0);
  s.hulls = 4;
  // 2000 of power over four hulls gives warp 500; the barge's one hull makes five, so 400 when
  // coupled.
  s.engine_power = 2000;
  s.barge_hulls = 1;
  s.barge_planet = 0;
  dock_at(imperial_world(), s);
  line.type("BR");  // coupled where it is parked
  dry_dock();
  ship_record after = stored_roster(player).ship;
  EXPECT_EQ(after.barge_engaged, 1);
  EXPECT_EQ(after.max_warp, 400);
  EXPECT_EQ(after.acceleration, 100);
  EXPECT_EQ(after.max_turn, 30);
  EXPECT_NE(screen().find("Disengage Assault Barge"), std::string::npos);

  colony_record c = colony_of(player, 1000.0);
  dock_at(c, after);
  line.take_sent();
  line.type("DR");  // parked at this colony
  dry_dock();
  after = stored_roster(player).ship;
  EXPECT_EQ(after.barge_engaged, 0);
  EXPECT_EQ(after.barge_planet, 1);
  EXPECT_EQ(after.max_warp, 500);

  dock_at(imperial_world(), after);
  // The earlier output holds barge items, so it must be gone before the check below that none is
  // shown.
  line.take_sent();
  line.type("R");  // parked elsewhere: no barge item
  dry_dock();
  EXPECT_EQ(screen().find("Assault Barge"), std::string::npos) << screen();
}

}  // namespace
