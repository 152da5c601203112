// Flight mode as a caller meets it: the Flight Line from Central Command, the tactical display,
// the command line, and the ways a flight ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/file_bytes.h"
#include "tests/e2e/flight_pilot.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"
#include "tests/support/door_sys.h"

namespace e2e {
namespace {

using std::chrono::seconds;

class Flight : public ::testing::Test {
 protected:
  Flight() { write_small_world(dir); }

  // A new pilot who builds a ship at Arconis and stands at Central Command.
  std::unique_ptr<door_session> pilot_with_ship() {
    // The session is returned even after a failed step; the enter_flight or exit_game that follows
    // then fails and dumps the screen.
    auto s = start_login(dir, "Jim Kirk");
    if (!register_pilot(*s, "Jim Kirk", "Enterprise") || !reach_central_command(*s)) return s;
    build_at_arconis(*s);
    return s;
  }

  static bool build_at_arconis(door_session& s) {
    s.type("B");
    if (!s.wait_for_text("[R] Return to Central Command without building a ship")) return false;
    s.type("A");
    return s.wait_for_text("[F] Flight Line");
  }

  static bool enter_flight(door_session& s) {
    s.type("F");
    return s.wait_for_text("Captain Jim Kirk!");
  }

  static void command(door_session& s, const std::string& line) {
    s.type(line);
    s.key(key_code::enter);
  }

  // A caller of a BBS on the door's terminal with the given seconds left today, on a clock the
  // test moves on.
  std::unique_ptr<door_session> door_caller(int seconds_left,
                                            const std::string& ship = "Enterprise") {
    std::filesystem::create_directories(dir.path() / "node1");
    dir.write_file("node1/NODES.BBS", "COM1\n");
    dir.write_file("node1/PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\n");
    dir.write_file("node1/door.sys", door_sys_text("Jim Kirk", seconds_left));
    auto s = std::make_unique<door_session>(
        driven_game_options(dir, {"1", (dir.path() / "node1").string(), "gap"}));
    // With five minutes or less left, the first key wait rings the warning's three bells, a
    // second after each: each step of the clock ends one of those seconds.
    if (seconds_left <= 300 && s->wait_for_text("You print: Captain ")) {
      for (int bell = 0; bell < 3; ++bell) s->advance_clock(seconds(1));
    }
    if (register_pilot(*s, "Jim Kirk", ship) && reach_central_command(*s)) {
      build_at_arconis(*s);
    }
    return s;
  }

  std::string error_log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }

  game_dir dir;
};

TEST_F(Flight, TheFlightLineShowsTheDisplayAndTakesCommandsUntilEnd) {
  auto s = pilot_with_ship();
  ASSERT_TRUE(enter_flight(*s)) << s->dump();
  EXPECT_TRUE(s->console().contains("Welcome to the USS Enterprise,")) << s->dump();
  ASSERT_TRUE(s->wait_for_text("In orbit above Planet 0.")) << s->dump();
  EXPECT_EQ(s->console().find_in_row(1, "Torpedo Tubes"), 46) << "the shipped frame";
  // The ship's position, its name and slot, the fuel of two full tanks and the system.
  EXPECT_EQ(s->row_text(1).substr(3, 3), "510") << s->dump();
  EXPECT_EQ(s->row_text(2).substr(3, 3), "490") << s->dump();
  EXPECT_EQ(s->console().find_in_row(5, "USS Enterprise"), 62) << s->dump();
  EXPECT_EQ(s->row_text(5).substr(55, 5), " 5000") << s->dump();
  EXPECT_EQ(s->row_text(21).substr(31, 13), "Sublight 0.00") << s->dump();
  EXPECT_EQ(s->console().find_in_row(22, "<Star System   0>"), 17) << s->dump();
  // The planet orbited is letter A under the ship; the star lies just off the map.
  EXPECT_EQ(s->row_text(10).substr(7 + 2 * 9, 1), "#") << s->dump();
  EXPECT_EQ(s->row_text(5).substr(2, 4), "@  0") << s->dump();

  command(*s, "xyz");
  ASSERT_TRUE(s->wait_for_text(">> Unrecognized command <<")) << s->dump();
  command(*s, "per 20");
  ASSERT_TRUE(s->wait_for_text(" set to 20 ly")) << s->dump();
  command(*s, "PERIMETER 0");
  ASSERT_TRUE(s->wait_for_text(" turned off.")) << s->dump();
  command(*s, "!2");
  ASSERT_TRUE(s->wait_for_text(" set to 20 ly")) << s->dump();
  command(*s, "set 3 per 33");
  command(*s, "$3");
  ASSERT_TRUE(s->wait_for_text(" set to 33 ly")) << s->dump();
  command(*s, "per 40;per 41");
  ASSERT_TRUE(s->wait_for_text(" set to 41 ly")) << s->dump();
  command(*s, "sca 51");
  ASSERT_TRUE(s->wait_for_text(">> Radius must be 1-50 <<")) << s->dump();
  command(*s, "hea 4294967386");
  ASSERT_TRUE(s->wait_for_text(">> Bad heading value <<")) << "no wrap to 90: " << s->dump();
  command(*s, "war -1");
  ASSERT_TRUE(s->wait_for_text(">> Bad warp value <<")) << s->dump();
  command(*s, "tim");
  ASSERT_TRUE(s->wait_for_text("Local users have no time")) << s->dump();

  // Help pages replace the map until the last Enter brings it back.
  command(*s, "? end");
  ASSERT_TRUE(s->wait_for_text("Online Ship's Help")) << s->dump();
  ASSERT_TRUE(s->wait_for_text("Press [RETURN] to continue...")) << s->dump();
  for (int page = 0; page < 10 && s->row_text(1).substr(7, 3) != ". ."; ++page) {
    s->key(key_code::enter);
    s->wait_until([&] { return s->row_text(1).substr(7, 3) == ". ."; }, seconds(1));
  }
  EXPECT_EQ(s->row_text(1).substr(7, 37), ". . . . . . . . . . . . . . . . . . .") << s->dump();

  command(*s, "end");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
  const roster_view saved = roster_slot(dir, 0);
  EXPECT_EQ(saved.hull_points, 300);
  EXPECT_EQ(saved.ship_planet, 0);
  EXPECT_EQ(saved.deaths, 0);
}

// Dropping the line in orbit costs nothing: the hull points, the position and the error log stay
// as after a normal end.
TEST_F(Flight, AHangUpInOrbitKeepsTheShip) {
  auto s = pilot_with_ship();
  ASSERT_TRUE(enter_flight(*s)) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
  const roster_view saved = roster_slot(dir, 0);
  EXPECT_EQ(saved.hull_points, 300);
  EXPECT_EQ(saved.ship_x, home_world_x);
  EXPECT_EQ(error_log().find("unauthorized exit"), std::string::npos) << error_log();
}

TEST_F(Flight, AHangUpAwayFromAPlanetLosesTheShip) {
  {
    auto s = pilot_with_ship();
    ASSERT_TRUE(exit_game(*s)) << s->dump();
  }
  // The first session has to be over before its saved record is changed. With 8 in the planet
  // field the next flight starts away from any orbit, as the checks below confirm.
  poke_roster_byte(dir, 0, roster_ship_planet_offset, 8);
  auto s = start_login(dir, "Jim Kirk");
  ASSERT_TRUE(reach_central_command(*s, false)) << s->dump();
  ASSERT_TRUE(enter_flight(*s)) << s->dump();
  EXPECT_FALSE(s->console().contains("In orbit above")) << s->dump();
  command(*s, "end");
  // The refusal proves that the ship is out of orbit before the line drops, which is the condition
  // for losing it.
  ASSERT_TRUE(s->wait_for_text(">> You must be in orbit to END. <<")) << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
  EXPECT_EQ(roster_slot(dir, 0).hull_points, 0);
  EXPECT_NE(
      error_log().find("Player's ship destroyed because of unauthorized exit from flight mode."),
      std::string::npos)
      << error_log();

  // Zero hull points mean that there is no ship: the next login must offer to build one.
  auto next = start_login(dir, "Jim Kirk");
  ASSERT_TRUE(reach_central_command(*next, false)) << next->dump();
  EXPECT_TRUE(next->console().contains("[B] Build your ship")) << next->dump();
  EXPECT_TRUE(exit_game(*next));
}

TEST_F(Flight, TheTimeWarningComesInFlightFiveMinutesBeforeTheEnd) {
  // Six minutes at the door; the login and the test take well under the 50 seconds that would
  // leave fewer than four of the last five. No jump reaches the three minutes without a key
  // that end a call.
  auto s = door_caller(360);
  ASSERT_TRUE(enter_flight(*s)) << s->dump();
  ASSERT_TRUE(s->advance_clock(seconds(50))) << s->dump();
  EXPECT_FALSE(s->console().contains("Warning")) << "not before the last five minutes";
  ASSERT_TRUE(s->advance_clock(seconds(20))) << s->dump();
  ASSERT_TRUE(s->wait_for_text(">> Warning, less than 5 minutes <<")) << s->dump();
  EXPECT_TRUE(s->wait_for_text(">> ship will be destroyed.      <<")) << s->dump();
  command(*s, "tim");
  // It comes once the warning's bells have rung.
  ASSERT_TRUE(s->advance_clock_until(
      [&] { return s->console().contains("You have 4 minutes left"); }, seconds(1), 5))
      << s->dump();
  s->hang_up();
  EXPECT_EQ(s->wait_exit(seconds(5)), 0);
  EXPECT_EQ(roster_slot(dir, 0).hull_points, 300) << "the ship was in orbit";
}

// A caller who stops typing in flight (a host that never says he is gone) is ended by the
// keyboard guard after three minutes as a hang-up would end him: in orbit the ship is kept.
TEST_F(Flight, ThreeMinutesWithoutAKeyEndAFlightAsAHangUpDoes) {
  auto s = door_caller(3600);
  ASSERT_TRUE(enter_flight(*s)) << s->dump();
  ASSERT_TRUE(s->advance_clock(seconds(170))) << s->dump();
  EXPECT_FALSE(s->console().contains("No keyboard activity")) << "not before three minutes";
  s->advance_clock(seconds(11));
  ASSERT_TRUE(s->wait_for_text("Error: No keyboard activity.")) << s->dump();
  EXPECT_EQ(wait_exit_past_pauses(*s), 0) << s->dump();
  EXPECT_NE(error_log().find("No keyboard activity."), std::string::npos) << error_log();
  EXPECT_EQ(roster_slot(dir, 0).hull_points, 300) << "the ship was in orbit";
}

TEST_F(Flight, TheShipIsDestroyedWhenTheTimeRunsOutInFlight) {
  auto s = door_caller(150);
  ASSERT_TRUE(enter_flight(*s)) << s->dump();
  ASSERT_TRUE(s->advance_clock(seconds(160))) << s->dump();
  ASSERT_TRUE(s->advance_clock_until(
      [&] { return s->console().contains("Error: Game connect time exhausted."); }, seconds(1), 5))
      << s->dump();
  EXPECT_FALSE(s->console().contains("Torpedo Tubes")) << "written over the map: " << s->dump();
  EXPECT_EQ(wait_exit_past_pauses(*s), 0) << s->dump();
  EXPECT_TRUE(s->console().contains("Thanks for playing")) << s->dump();
  EXPECT_NE(error_log().find("Error: Game connect time exhausted."), std::string::npos)
      << error_log();
  const roster_view saved = roster_slot(dir, 0);
  EXPECT_EQ(saved.hull_points, 0);
  EXPECT_EQ(saved.deaths, 1);
}

// A telnet or UTF-8 terminal of a caller: Backspace sends DEL, Enter CR LF or CR NUL, and
// text arrives in UTF-8.
TEST_F(Flight, ACallersTerminalKeysCountAsTheKeysTyped) {
  write_world_with_neighbour(dir);
  std::string config = read_bytes(dir, "VOIDLNCR.CFG");
  config.replace(config.find("UPDATE_THRESHOLD = 10"), 21, "UPDATE_THRESHOLD = 5");
  dir.write_file("VOIDLNCR.CFG", config);
  auto s = door_caller(3600, "Caf\xc3\xa9");
  ASSERT_TRUE(enter_flight(*s)) << s->dump();

  s->type(
      "SEX\x7f"
      "A\r");
  ASSERT_TRUE(s->wait_for_text("Searching 150 AU radius.")) << s->dump();
  s->type("\r");
  // The LF of CR LF is no second Enter that closes the scan at once: the letters that follow
  // are thrown away while it is up, and only their CR closes it.
  s->type("sca\r\nper 7\r");
  s->type("tim\r");
  ASSERT_TRUE(s->wait_for_text("You have ")) << s->dump();
  EXPECT_EQ(s->raw().find(" set to 7 ly"), std::string::npos) << s->dump();

  // After the NUL of CR NUL the world goes on ticking until the ship arrives.
  s->type(std::string("nav pl 1\r\0", 10));
  ASSERT_TRUE(s->wait_for_text(" Navigation lock on Planet 1 at")) << s->dump();
  ASSERT_TRUE(s->advance_clock(10s)) << s->dump();
  EXPECT_TRUE(s->wait_for_text(" Arrived at Planet 1.")) << s->dump();
  command(*s, "end");
  ASSERT_TRUE(s->wait_for_text("[F] Flight Line")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
  EXPECT_EQ(index_slot(dir, 0).ship_name, "Caf\x82");
}

}  // namespace
}  // namespace e2e
