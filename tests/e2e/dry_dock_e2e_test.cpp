// The Dry Dock as a caller meets it: DRY in orbit of Arconis, the Ship Yards, the repairs, the
// barge and the bank, back to orbit or out to Central Command.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/records_codec.h"
#include "tests/e2e/file_bytes.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// Each test builds a small world on disk, gives a pilot a known purse, drives the real program by
// keys and screen text, and then checks the record files. The fixture owns the game directory, and
// its helpers run in a fixed order: pilot_with_credits registers the pilot, builds the ship and
// exits, and docked then logs in again and enters the Dry Dock. Record files are patched directly
// between sessions, and under a lock while one is running. The final checks read the files only
// after the program has ended, and compare both sides of a trade: the ship's credits and the
// colony's metals.
constexpr std::size_t colony_field = 2 + 45;  // of planet 0 in its system record

// The small world with Arconis (system 0, planet 0) an Imperial world of colony 0.
void write_dock_world(const game_dir& dir) {
  // The small world comes first because the steps below read its files back and change single
  // fields in them.
  write_small_world(dir);
  std::string systems = read_bytes(dir, "VLPlanet.DAT");
  put_s16(systems, colony_field, 0);
  dir.write_file("VLPlanet.DAT", systems);
  std::string stars = read_bytes(dir, "VLStars.DAT");
  put_s16(stars, 6, 1);
  dir.write_file("VLStars.DAT", stars);
  colony_record arconis;
  arconis.owner = -3;
  arconis.port_access = -2;
  std::strcpy(arconis.name, "Arconis");
  // The colony file is replaced as a whole and then holds exactly one record, so colony 0 is the
  // only valid number in it.
  const record_bytes<colony_record> bytes = encode(arconis);
  dir.write_file("VLColony.DAT", std::string(bytes.begin(), bytes.end()));
}

// Reads the file anew on each call, so it shows what is on disk at that moment. The slot must lie
// inside the file, since the span is taken without a bounds check.
roster_record roster_of(const game_dir& dir, int slot) {
  const std::string bytes = read_bytes(dir, "VLRoster.DAT");
  const auto at = static_cast<std::size_t>(slot) * roster_record::size;
  return decode<roster_record>(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, roster_record::size));
}

// Reads the whole file, lets f edit the decoded record and writes everything back. A change the
// game stored in between would be lost, so the tests call this only while no session is running.
void change_roster(const game_dir& dir, int slot, const std::function<void(roster_record&)>& f) {
  std::string bytes = read_bytes(dir, "VLRoster.DAT");
  roster_record r = roster_of(dir, slot);
  f(r);
  const record_bytes<roster_record> changed = encode(r);
  // The encoded record has the same size as the one it replaces, so the other slots keep their
  // offsets.
  bytes.replace(static_cast<std::size_t>(slot) * roster_record::size, roster_record::size,
                reinterpret_cast<const char*>(changed.data()), changed.size());
  dir.write_file("VLRoster.DAT", bytes);
}

// Like roster_of for the colony file: the number must be that of a record the file holds.
colony_record colony_of(const game_dir& dir, int number) {
  const std::string bytes = read_bytes(dir, "VLColony.DAT");
  const auto at = static_cast<std::size_t>(number) * colony_record::size;
  return decode<colony_record>(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, colony_record::size));
}

// GoogleTest constructs a new fixture for each test, so no test sees the ships, credits or
// colonies of another.
class DryDock : public ::testing::Test {
 protected:
  DryDock() { write_dock_world(dir); }

  // A pilot in slot 0 who built a ship at Arconis and left; then the ship carries credits.
  void pilot_with_credits(double credits, double bank) {
    // The ASSERT macros return from the enclosing function without a value, which is why this
    // helper is void.
    auto s = start_login(dir, "Jim Kirk");
    ASSERT_TRUE(register_pilot(*s, "Jim Kirk", "Enterprise") && reach_central_command(*s))
        << s->dump();
    s->type("B");
    ASSERT_TRUE(s->wait_for_text("[R] Return to Central Command without building a ship"));
    s->type("A");
    ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
    ASSERT_TRUE(exit_game(*s));
    // The game has to be left before the record is changed, so that the next login loads these
    // figures instead of a running session overwriting them.
    change_roster(dir, 0, [credits, bank](roster_record& r) {
      r.ship.credits = credits;
      r.bank_credits = bank;
      // A new ship has three hulls of 100 points each, so 250 leaves 50 points of damage for the
      // repair test.
      r.ship.hull_points = 250;
    });
  }

  // Logs in again, takes off and docks.
  std::unique_ptr<door_session> docked() {
    // The session is returned even when a step fails, so that the caller's next assertion can dump
    // the screen it got stuck on.
    auto s = start_login(dir, "Jim Kirk");
    if (!reach_central_command(*s, false)) return s;
    s->type("F");
    if (!s->wait_for_text("In orbit above Planet 0.")) return s;
    command(*s, "dry");
    s->wait_for_text("[R] Return to orbit");
    return s;
  }

  // From the Dry Dock menu into the Ship Yards, where a fourth hull is bought.
  static bool buy_a_hull(door_session& s) {
    // The cursor starts on the hull row, so Enter needs no movement before it. The purchase is
    // confirmed with Y, and the wait for the row with the new count of 4 keeps later keys from
    // arriving before the trade is done.
    s.type("S");
    if (!s.wait_for_text("Press [ESC] to return to Dry Dock")) return false;
    s.key(key_code::enter);
    if (!s.wait_for_text("Go ahead and do it")) return false;
    s.type("Y");
    return s.wait_for_text("      4         50");
  }

  static void command(door_session& s, const std::string& line) {
    s.type(line);
    s.key(key_code::enter);
  }

  // Sessions are locals of the test bodies, so they are destroyed before this directory is.
  game_dir dir;
};

TEST_F(DryDock, BuysAHullRepairsAndBanksThenReturnsToOrbit) {
  pilot_with_credits(20000.0, 0.0);
  auto s = docked();
  ASSERT_TRUE(s->console().contains("Imperial World Arconis")) << s->dump();
  ASSERT_TRUE(s->console().contains("[I] Install Assault Barge Hookups")) << s->dump();

  ASSERT_TRUE(buy_a_hull(*s)) << s->dump();
  s->key(key_code::escape);

  ASSERT_TRUE(s->wait_for_text("[H] Hull Repair Facilities")) << s->dump();
  s->type("H");
  // The new hull brings its own 100 points, so the damage stays at 50: 350 points of a possible
  // 400.
  ASSERT_TRUE(s->wait_for_text("You have 50 points of hull damage that need repair.")) << s->dump();
  command(*s, "50");
  ASSERT_TRUE(s->wait_for_text("50 points of hull damage were repaired.")) << s->dump();
  s->type(" ");

  ASSERT_TRUE(s->wait_for_text("[F] First Interstellar Bank")) << s->dump();
  s->type("F");
  ASSERT_TRUE(s->wait_for_text("F I R S T   I N T E R S T E L L A R   B A N K")) << s->dump();
  s->type("D");
  // The hull cost 11000 / 3 = 3666.67 and the repair 50 * 100 = 5000, so 20000 leaves 11333.33.
  // The prompt offers the whole credits only.
  ASSERT_TRUE(s->wait_for_text("(0-11333, default = 11333)?")) << s->dump();
  command(*s, "10000");
  ASSERT_TRUE(s->wait_for_text("10000 credits have been deposited into your account."));
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text("Withdraw credits (10000 in the bank)")) << s->dump();
  // The first R leaves the bank for the Dry Dock and the second leaves the dock for orbit. The
  // wait between them makes sure that the second key reaches the dock's menu.
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("[R] Return to orbit")) << s->dump();
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("Sublight")) << s->dump();
  command(*s, "end");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();

  const roster_record r = roster_of(dir, 0);
  EXPECT_EQ(r.ship.hulls, 4);
  // 250 points at the start, 100 with the fourth hull and 50 repaired.
  EXPECT_EQ(r.ship.hull_points, 400);
  // Engine power 2400 spread over four hulls gives 600.
  EXPECT_EQ(r.ship.max_warp, 600);
  EXPECT_EQ(r.ship.fuel, 2 * 250000);
  EXPECT_NEAR(r.ship.credits, 20000.0 - 11000.0 / 3.0 - 50 * 100.0 - 10000.0, 1e-6);
  EXPECT_DOUBLE_EQ(r.bank_credits, 10000.0);
  // The colony is credited with the price of the hull alone; the 5000 paid for repairs does not
  // show up in its metals.
  EXPECT_NEAR(colony_of(dir, 0).metals, 11000.0 / 3.0, 1e-6);
}

// Answers the count prompt of the row under the cursor with 1 once it shows.
bool trade_one(door_session& s) {
  s.key(key_code::enter);
  if (!s.wait_for_text(" how many")) return false;
  s.type("1");
  s.key(key_code::enter);
  // Waiting for the prompt to disappear keeps the caller's next cursor key from being taken as
  // part of the count.
  return s.wait_until([&s] { return !s.console().contains(" how many"); });
}

TEST_F(DryDock, ShipYardsBuyOneOfEachAndSellItBack) {
  pilot_with_credits(100000.0, 0.0);
  auto s = docked();
  ASSERT_TRUE(buy_a_hull(*s)) << s->dump();
  // Row 0 is the hull just bought. Each 2 moves the cursor down one row, so the loop visits rows 1
  // to 12.
  for (int row = 1; row < 13; ++row) {
    s->type("2");
    ASSERT_TRUE(trade_one(*s)) << "buying row " << row << "\n" << s->dump();
  }
  // Together these two keys take the cursor to the selling side and back to the top row, from
  // where the first 2 below reaches row 1 again.
  s->type("67");
  for (int row = 1; row < 13; ++row) {
    s->type("2");
    // The 2 has already been typed at this point, so the cursor stays in step with row even when
    // nothing is sold.
    if (row == 8 || row == 10) continue;  // launchers and tubes are not sold
    ASSERT_TRUE(trade_one(*s)) << "selling row " << row << "\n" << s->dump();
  }
  s->key(key_code::escape);
  ASSERT_TRUE(s->wait_for_text("[R] Return to orbit")) << s->dump();
  s->type("E");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();

  constexpr double hull = 11000.0 / 3.0;
  // One price for each of the ten rows that are bought and sold back, 5106 in all. The 1500 and
  // 2000 added below are for the launcher and the tube, which stay aboard.
  constexpr double sellable = 1250 + 25 + 2000 + 300 + 1 + 1000 + 300 + 70 + 60 + 100;
  constexpr double bought = hull + sellable + 1500 + 2000;
  const ship_record ship = roster_of(dir, 0).ship;
  EXPECT_EQ(ship.hulls, 4);
  EXPECT_EQ(ship.engine_power, 2400);
  EXPECT_EQ(ship.shield_power, 30000);
  EXPECT_EQ(ship.fuel_tanks, 2);
  EXPECT_EQ(ship.crew_quarters, 1);
  EXPECT_EQ(ship.fighter_bays, 1);
  EXPECT_EQ(ship.mercenaries + ship.fighters, 0);
  EXPECT_EQ(ship.missile_launchers, (std::array<std::int16_t, 3>{0, 0, 255}));
  EXPECT_EQ(ship.torpedo_tubes, (std::array<std::int16_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(ship.missiles, 20);
  EXPECT_EQ(ship.torpedoes, 5);
  EXPECT_EQ(ship.probes, 20);
  // A quarter of the price comes back: 100000 - 12272.67 + 1276.50 = 89003.83. The colony's metals
  // move by the same amounts the other way, to 10996.17.
  EXPECT_NEAR(ship.credits, 100000.0 - bought + 0.25 * sellable, 1e-6);
  EXPECT_NEAR(colony_of(dir, 0).metals, bought - 0.25 * sellable, 1e-6);
}

TEST_F(DryDock, ABargeIsPaidFromTheBankFittedAndEngaged) {
  pilot_with_credits(0.0, 600000.0);
  auto s = docked();
  s->type("F");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Dry Dock")) << s->dump();
  s->type("W");
  ASSERT_TRUE(s->wait_for_text("(0-600000, default = 600000)?")) << s->dump();
  // Enter on an empty answer takes the default, here the whole balance.
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("600000 credits have been withdrawn from your account."));
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Dry Dock")) << s->dump();
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("[I] Install Assault Barge Hookups")) << s->dump();
  s->type("I");
  ASSERT_TRUE(s->wait_for_text("platform will cost 500000 credits.")) << s->dump();
  s->type("Y");
  ASSERT_TRUE(s->wait_for_text("OK, the Assault Barge installation is complete.")) << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text("[A] Assault Barge Facilities")) << s->dump();
  s->type("A");
  ASSERT_TRUE(s->wait_for_text("Shield Capacity (with Barge):")) << s->dump();
  // Two rows down are the barge's fighter bays, at 1500 credits each.
  s->type("22");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("Buy how many")) << s->dump();
  s->type("3");
  s->key(key_code::enter);
  // The screen shows hundredths of the stored figure: 2400 over three ship hulls and two barge
  // hulls is 480, shown as 4.8.
  ASSERT_TRUE(s->wait_for_text("Max Warp Factor (with Barge):   4.8")) << s->dump();
  s->key(key_code::escape);
  ASSERT_TRUE(s->wait_for_text("[B] Engage Assault Barge")) << s->dump();
  s->type("B");
  ASSERT_TRUE(s->wait_for_text("[D] Disengage Assault Barge")) << s->dump();
  s->type("E");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();

  const roster_record r = roster_of(dir, 0);
  EXPECT_DOUBLE_EQ(r.bank_credits, 0.0);
  // Of the 600000 withdrawn, the barge took 500000 and the three bays 4500, which leaves 95500.
  EXPECT_DOUBLE_EQ(r.ship.credits, 100000.0 - 3 * 1500.0);
  EXPECT_EQ(r.ship.barge_fighter_bays, 4);
  EXPECT_EQ(r.ship.barge_hulls, 2);
  EXPECT_EQ(r.ship.barge_engaged, 1);
  EXPECT_EQ(r.ship.barge_planet, 0);
  EXPECT_EQ(r.ship.max_warp, 480) << "engines over three hulls and two of the barge";
}

TEST_F(DryDock, AHangUpInTheShipYardsLeavesShipAndColonyAgreeing) {
  pilot_with_credits(20000.0, 0.0);
  auto s = docked();
  ASSERT_TRUE(buy_a_hull(*s)) << s->dump();
  s->hang_up();
  // The files are read only after the program has ended, because its handling of the hang-up is
  // what stores the ship.
  EXPECT_EQ(s->wait_exit(std::chrono::seconds(5)), 0);

  const roster_record r = roster_of(dir, 0);
  EXPECT_EQ(r.ship.hulls, 4);
  EXPECT_EQ(r.ship.max_warp, 600) << "the speed the new hull gave, not the one from before";
  EXPECT_EQ(r.ship.hull_points, 350) << "the ship is kept: it was docked";
  EXPECT_NEAR(r.ship.credits, 20000.0 - 11000.0 / 3.0, 1e-6);
  EXPECT_NEAR(colony_of(dir, 0).metals, 11000.0 / 3.0, 1e-6);
  // The slot must be released although the pilot never went through the exit menu.
  EXPECT_EQ(r.in_use, 0);
}

TEST_F(DryDock, ExitBackToCentralCommandEndsTheFlight) {
  pilot_with_credits(0.0, 0.0);
  auto s = docked();
  ASSERT_TRUE(s->console().contains("[E] Exit back to Central Command")) << s->dump();
  s->type("E");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
  // Leaving straight from the dock keeps the ship at planet 0, as ending the flight in orbit does.
  EXPECT_EQ(roster_of(dir, 0).ship.planet, 0);
}

TEST_F(DryDock, APlanetWithoutAColonyHasNoDocks) {
  pilot_with_credits(0.0, 0.0);
  std::string systems = read_bytes(dir, "VLPlanet.DAT");
  // The link is cut only now because pilot_with_credits needs Arconis to build the ship. docked()
  // cannot be used afterwards, as it waits for a menu that does not appear.
  put_s16(systems, colony_field, -1);
  dir.write_file("VLPlanet.DAT", systems);
  auto s = start_login(dir, "Jim Kirk");
  ASSERT_TRUE(reach_central_command(*s, false)) << s->dump();
  s->type("F");
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  command(*s, "dry");
  ASSERT_TRUE(s->wait_for_text(">> There are no docks here <<")) << s->dump();
  command(*s, "end");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
}

// The Captain's own colony is taken on another node while he stands in its Ship Yards: the
// probes he then asks for at the owner's price are not handed over, and the visit ends.
TEST_F(DryDock, AnOwnColonyTakenOnAnotherNodeClosesItsDock) {
  pilot_with_credits(1000.0, 0.0);
  colony_record own = colony_of(dir, 0);
  own.owner = 0;
  own.port_access = -1;
  own.probes = 100.0;
  own.ship_yards = 1.0e6;
  const record_bytes<colony_record> bytes = encode(own);
  dir.write_file("VLColony.DAT", std::string(bytes.begin(), bytes.end()));
  // Ownership is recorded on both sides: the colony names slot 0 as its owner and the pilot's list
  // names colony 0.
  change_roster(dir, 0, [](roster_record& r) { r.colonies[0] = 0; });
  const std::int16_t probes = roster_of(dir, 0).ship.probes;
  auto s = docked();
  s->type("S");
  ASSERT_TRUE(s->wait_for_text("Press [ESC] to return to Dry Dock")) << s->dump();

  // The wait above ensures that the visit began under the old owner. A session is running, so this
  // change goes through the locked update.
  ASSERT_TRUE(multinode::update_colony_locked(dir, 0, [](colony_record& c) { c.owner = -2; }));
  // Twelve moves down from the hull row reach row 12, the probes. The count prompt still appears;
  // the new owner is noticed only once the count is entered.
  s->type(std::string(12, '2'));
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("Buy how many")) << s->dump();
  s->type("5");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("Arconis has changed hands: its Dry Dock is closed to you."))
      << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  command(*s, "end");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
  // Neither side of the refused trade may have moved: the colony keeps its stock and the ship its
  // old count.
  EXPECT_EQ(colony_of(dir, 0).probes, 100.0);
  EXPECT_EQ(roster_of(dir, 0).ship.probes, probes);
}

// A hang-up in the Ship Yards, which show the ship without its barge, stores the figures the
// ship flies with: those with the barge coupled.
TEST_F(DryDock, AHangUpInTheShipYardsKeepsTheFiguresOfTheCoupledBarge) {
  pilot_with_credits(1000.0, 0.0);
  change_roster(dir, 0, [](roster_record& r) {
    r.ship.barge_hulls = 2;
    r.ship.barge_engaged = 1;
  });
  auto s = docked();
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  // A trip through the dock and back has the game work out the speed with the barge coupled, and
  // the test takes that stored value as its reference. With 2400 of engine power it is 2400 / 5 =
  // 480, against 800 for the three hulls alone.
  const std::int32_t flying = roster_of(dir, 0).ship.max_warp;
  command(*s, "dry");
  ASSERT_TRUE(s->wait_for_text("[R] Return to orbit")) << s->dump();
  s->type("S");
  ASSERT_TRUE(s->wait_for_text("Press [ESC] to return to Dry Dock")) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(std::chrono::seconds(5)), 0);
  EXPECT_EQ(roster_of(dir, 0).ship.max_warp, flying);
}

}  // namespace
}  // namespace e2e
