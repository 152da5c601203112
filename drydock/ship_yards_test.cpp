/*
 * Plays whole Ship Yards sessions by key and checks the screen text, the stored ship and the
 * colony's stock and treasury. Rows are reached by counting cursor steps, so the key strings
 * depend on the order and number of rows. One test uses the clock to change the stored colony
 * while the Captain is being asked for a count, and so covers the second check of the stock.
 */
#include "drydock/ship_yards.h"

#include <gtest/gtest.h>

#include "drydock/dock_test_fixture.h"

namespace {

class ship_yards_test : public dock_test {};

// Prices at an Imperial world of everything bought once, and of what can be sold back.
constexpr double hull = 11000.0 / 3.0;
// A sale returns a quarter of the price, which is why this sum is scaled by 0.25 in the checks
// below.
constexpr double sellable = 1250 + 25 + 2000 + 300 + 1 + 1000 + 300 + 70 + 60 + 100;
// 1500 and 2000 are for the launcher and the tube, which are bought but not sold back.
constexpr double bought = hull + sellable + 1500 + 2000;

TEST_F(ship_yards_test, buys_one_of_each_and_sells_it_back) {
  dock_at(imperial_world(), new_ship(100000.0));
  std::string keys = "\rY";                             // one more hull
  for (int row = 1; row < 13; ++row) keys += "2\r1\r";  // one of every other row
  // The next loop steps down before it acts, so the cursor must first go to the Sell column of the
  // top row.
  keys += "67";
  for (int row = 1; row < 13; ++row) {
    keys += "2";
    if (row != 8 && row != 10) keys += "\r1\r";  // launchers and tubes are not sold
  }
  line.type(keys + "\x1b");
  ship_yards(visit_of_current_colony());

  const roster_record r = stored_roster(player);
  const ship_record& s = r.ship;
  EXPECT_EQ(s.hulls, 4);
  EXPECT_EQ(s.hull_points, 400);
  EXPECT_EQ(s.engine_power, 2400);
  // The fourth hull is kept, so 2400 of power over four hulls gives 600 where the new ship had
  // 800.
  EXPECT_EQ(s.max_warp, 600);
  EXPECT_EQ(s.shield_power, 30000);
  EXPECT_EQ(s.fuel_tanks, 2);
  EXPECT_EQ(s.crew_quarters, 1);
  EXPECT_EQ(s.fighter_bays, 1);
  EXPECT_EQ(s.mercenaries, 0);
  EXPECT_EQ(s.fighters, 0);
  EXPECT_EQ(s.missile_launchers, (std::array<std::int16_t, 3>{0, 0, 255}));
  EXPECT_EQ(s.torpedo_tubes, (std::array<std::int16_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(s.missiles, 20);
  EXPECT_EQ(s.torpedoes, 5);
  EXPECT_EQ(s.probes, 20);
  EXPECT_NEAR(s.credits, 100000.0 - bought + 0.25 * sellable, 1e-6);

  const colony_record c = stored_colony(0);
  // The treasury gains the whole purchase price and pays for the buy-backs.
  EXPECT_NEAR(c.metals, bought - 0.25 * sellable, 1e-6);
  EXPECT_DOUBLE_EQ(c.missiles, 1000.0);
  EXPECT_DOUBLE_EQ(c.mercenaries, 90000000.0);
}

TEST_F(ship_yards_test, shows_the_dock_its_prices_and_the_ships_figures) {
  dock_at(imperial_world(), new_ship(12345.0));
  line.type("\x1b");
  ship_yards(visit_of_current_colony());
  const std::string shown = screen();
  EXPECT_NE(shown.find("Imperial World Arconis"), std::string::npos) << shown;
  EXPECT_NE(shown.find("<->  [ ]   Hulls                           3         50        Special"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("[ ]  [ ]   Missiles                       20       1000          70.00"),
            std::string::npos)
      << shown;
  EXPECT_NE(
      shown.find(" Max Warp Factor:   8.0     Crew Cap.:  2000   Fighter Cap.:   100       12345"),
      std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Press [ESC] to return to Dry Dock"), std::string::npos);
}

TEST_F(ship_yards_test, a_colony_without_yards_sells_only_its_stock) {
  colony_record c = colony_of(3, 0.5);
  c.missiles = 50.0;
  c.missiles_threshold = 20.0;
  dock_at(c, new_ship(10000.0));
  line.type("\r");             // Hulls
  // Nine steps down from Hulls. 50 in stock less the threshold of 20 leaves 30 on offer, and the
  // default takes them all.
  line.type("222222222\r\r");  // Missiles, the whole offer
  line.type("\x1b");
  ship_yards(visit_of_current_colony());
  const std::string shown = screen();
  EXPECT_NE(shown.find("Hulls                         N/A        N/A            N/A"),
            std::string::npos)
      << shown;
  EXPECT_NE(line.sent().find("\aThere are no ship yards here."), std::string::npos);
  EXPECT_EQ(stored_roster(player).ship.missiles, 50);
  EXPECT_DOUBLE_EQ(stored_colony(1).missiles, 20.0);
  EXPECT_DOUBLE_EQ(stored_colony(1).metals, 30 * 70.0);
}

TEST_F(ship_yards_test, a_purchase_checks_the_stock_again_and_keeps_what_others_did) {
  colony_record c = colony_of(3, 1000.0);
  c.probes = 40.0;
  dock_at(c, new_ship(10000.0));
  // While the Captain answers, another node sells ten of the probes and the owner collects
  // the treasury but five credits.
  colony_record elsewhere = c;
  elsewhere.probes = 30.0;
  elsewhere.metals = 5.0;
  // The count is typed inside this callback, so the question is already open when the stored
  // colony drops from 40 probes to 30.
  time.clock.at(1000, [this, elsewhere] {
    // store_colony writes what is in game().colony, so the other node's record is swapped in and
    // this node's older copy is put back.
    const colony_record kept = game().colony;
    game().colony = elsewhere;
    store_colony(elsewhere.number);
    game().colony = kept;
    line.type("40\r\x1b");
  });
  line.type("1\r");
  ship_yards(visit_of_current_colony());
  // Of the 40 asked for, the 30 still in stock are sold: 20 + 30.
  EXPECT_EQ(stored_roster(player).ship.probes, 50);
  const colony_record after = stored_colony(1);
  EXPECT_DOUBLE_EQ(after.probes, 0.0);
  // The payment is added to the treasury of 5 found on disk, not to the figure loaded at docking.
  EXPECT_DOUBLE_EQ(after.metals, 5.0 + 30 * 100.0);
}

TEST_F(ship_yards_test, four_on_the_buy_column_rings_and_the_cursor_stays) {
  dock_at(imperial_world(), new_ship(0.0));
  // Buy is the left column, so a step left has nowhere to go.
  line.type("4\x1b");
  ship_yards(visit_of_current_colony());
  screen_model m;
  m.feed(line.sent());
  EXPECT_EQ(m.bells(), 1);
  EXPECT_EQ(m.row_text(4).substr(5, 3), "<->");
}

TEST_F(ship_yards_test, an_independent_colony_is_a_dock_without_an_owner_to_name) {
  // -2 is neither the Imperial owner nor a player slot.
  colony_record c = colony_of(-2, 1000.0);
  dock_at(c, new_ship(0.0));
  EXPECT_STREQ(visit_of_current_colony().top_line, "Vulcan (Independent Colony)");
  c.owner = 2;
  dock_at(c, new_ship(0.0));
  EXPECT_STREQ(visit_of_current_colony().top_line, "Vulcan (Owner: Captain Sisko)");
}

}  // namespace
