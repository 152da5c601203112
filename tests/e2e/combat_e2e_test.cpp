// Combat in flight as a caller meets it: computer ships that close in and fire, the caller's
// torpedo and missile, a destroyed computer ship, and a caller's ship destroyed in space.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/file_bytes.h"
#include "tests/e2e/game_dir.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t roster_size = 3833;
constexpr std::size_t ship_offset = 3667;
constexpr std::size_t kills_offset = 1105;
constexpr std::int32_t space_x = 50000;
constexpr std::int32_t space_y = 50000;
// Every star 30 light years north of the ship, beyond the map but within a torpedo's reach,
// so that every computer ship starts straight ahead at heading 0; Imperial ships fire missiles
// from there, Skree ships torpedoes.
constexpr std::int32_t star_y = space_y - 3000;

void write_stars_ahead(const game_dir& dir) {
  std::string stars(8 + 1000 * 8, '\0');
  for (std::size_t star = 0; star < 1000; ++star) {
    put_s32(stars, 8 + star * 8, space_x);
    put_s32(stars, 8 + star * 8 + 4, star_y);
  }
  dir.write_file("VLStars.DAT", stars);
}

void set_config(const game_dir& dir, const std::string& key, const std::string& value) {
  std::string config = read_bytes(dir, "VOIDLNCR.CFG");
  const std::size_t at = config.find(key + " = ");
  const std::size_t end = config.find_first_of("\r\n", at);
  config.replace(at, end - at, key + " = " + value);
  dir.write_file("VOIDLNCR.CFG", config);
}

// The stored ship moved into interstellar space, with one hull (so the computer ships, which
// scale with it, have three and next to no shields) and the hull points given.
void put_ship_in_space(const game_dir& dir, std::int32_t hull_points) {
  std::string roster = read_bytes(dir, "VLRoster.DAT");
  const std::size_t ship = ship_offset;
  put_s32(roster, ship, space_x);
  put_s32(roster, ship + 4, space_y);
  put_s16(roster, ship + 8, 1000);
  put_s16(roster, ship + 10, 8);
  roster.at(ship + 18) = 0;
  put_s32(roster, ship + 38, 0);
  put_s32(roster, ship + 42, 0);
  put_s32(roster, ship + 107, 100);
  put_s32(roster, ship + 113, hull_points);
  put_s16(roster, ship + 117, 1);
  dir.write_file("VLRoster.DAT", roster);
}

// Between the login (which scaled the computer ships to the weak ship) and the flight (which
// reads the ship again): shields that hold every hit, the fuel to keep them up, and tube 1
// loaded, so the caller's torpedo can strike before the computer ships leave their star.
void arm_for_combat(const game_dir& dir) {
  std::string roster = read_bytes(dir, "VLRoster.DAT");
  const std::size_t ship = ship_offset;
  put_s32(roster, ship + 30, 2000000000);
  put_s16(roster, ship + 81, 1);
  put_s32(roster, ship + 99, 10000000);
  put_s32(roster, ship + 103, 10000000);
  put_s32(roster, ship + 107, 2000000000);
  roster.at(ship + 111) = 1;
  roster.at(ship + 112) = 1;
  dir.write_file("VLRoster.DAT", roster);
}

int stored_kills(const game_dir& dir) {
  return get_s16(read_bytes(dir, "VLRoster.DAT"), kills_offset);
}

void command(door_session& s, const std::string& line) {
  s.type(line);
  s.key(key_code::enter);
}

// The number of the last ship whose missile hit the caller.
std::string missile_attacker(const std::string& raw) {
  const std::string mark = "Missile hit from ship ";
  const std::size_t at = raw.rfind(mark) + mark.size();
  return raw.substr(at, raw.find('!', at) - at);
}

bool shown_any(const door_session& s, const std::vector<std::string>& texts) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return s.raw().find(text) != std::string::npos;
  });
}

constexpr auto update_period = 5s;

class Combat : public ::testing::Test {
 protected:
  Combat() {
    write_small_world(dir);
    write_stars_ahead(dir);
    set_config(dir, "COMPUTER_ENEMIES", "15");
    set_config(dir, "UPDATE_THRESHOLD", "5");
    EXPECT_TRUE(register_and_build());
  }

  bool register_and_build() {
    auto s = start_login(dir, "Gun Tester");
    if (!register_pilot(*s, "Ann Gunn", "Lancer") || !reach_central_command(*s)) return false;
    s->type("B");
    if (!s->wait_for_text("Pick a planet to build your ship at:")) return false;
    s->type("A");
    if (!s->wait_for_text("[F] Flight Line")) return false;
    return exit_game(*s);
  }

  // The caller again, flying in interstellar space with the stars ahead.
  std::unique_ptr<door_session> fly_in_space(std::int32_t hull_points, bool armed) {
    put_ship_in_space(dir, hull_points);
    auto s = start_login(dir, "Gun Tester", true);
    if (!reach_central_command(*s, false)) return s;
    if (armed) arm_for_combat(dir);
    // The world moves only when the test moves the clock, and the dice of a driven run fall
    // alike every time: the fight below is the same in every run, whatever the machine.
    s->hold_clock();
    s->type("F");
    s->wait_for_text("Captain Ann Gunn!");
    return s;
  }

  game_dir dir;
};

TEST_F(Combat, ComputerShipsFireAndTheCallerAnswersWithATorpedoAndAMissile) {
  auto s = fly_in_space(30000, true);
  ASSERT_TRUE(s->wait_for_text("Captain Ann Gunn!")) << s->dump();

  command(*s, "loa m 1");
  ASSERT_TRUE(s->wait_for_output("Missile loaded")) << s->dump();
  command(*s, "tor 1 0");
  ASSERT_TRUE(s->wait_for_output(" Torpedo tube 1 fired")) << s->dump();
  ASSERT_TRUE(s->wait_for_output("Your torpedo hits ship ")) << s->dump();
  ASSERT_TRUE(s->wait_for_output(">> You have destroyed the ship! <<")) << s->dump();

  // The computer ships close in and fire.
  ASSERT_TRUE(s->advance_clock_until(
      [&] { return s->raw().find("Missile hit from ship ") != std::string::npos; }, update_period,
      24))
      << s->dump();
  const std::string target = missile_attacker(s->raw());
  command(*s, "mis 1 " + target);
  ASSERT_TRUE(s->wait_for_output("at ship " + target)) << s->dump();
  // Launcher 1 may reload one more missile before they strike. The missiles chase the ship
  // until they strike it, unless its torpedo fired at the caller along the same line destroys
  // them first.
  const std::vector<std::string> ends = {
      "Your missile hits ship " + target + "!", "Your missiles hit ship " + target + "!",
      ">> Your missile was destroyed  <<", ">> A pair of your missiles were <<"};
  EXPECT_TRUE(s->advance_clock_until([&] { return shown_any(*s, ends); }, update_period, 24))
      << s->dump();

  s->hang_up();
  EXPECT_EQ(s->wait_exit(), 0);
  EXPECT_GE(stored_kills(dir), 1) << "the kill was stored as it happened";
}

TEST_F(Combat, ACallerDestroyedInSpaceHearsWhoDidItAtCentralCommand) {
  auto s = fly_in_space(1, false);
  ASSERT_TRUE(s->wait_for_text("Captain Ann Gunn!")) << s->dump();
  ASSERT_TRUE(s->advance_clock_until(
      [&] { return s->console().contains("Your ship has just been destroyed by "); }, update_period,
      24))
      << s->dump();
  EXPECT_TRUE(s->raw().find("Torpedo hit from ship ") != std::string::npos ||
              s->raw().find("Missile hit from ship ") != std::string::npos);
  const bool named =
      s->console().contains("Imperial ship ") || s->console().contains("Skree ship ");
  EXPECT_TRUE(named) << s->dump();
  ASSERT_TRUE(s->wait_for_text("Press [RETURN] to continue...")) << s->dump();
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("[B] Build your ship")) << s->dump();
  ASSERT_TRUE(exit_game(*s)) << s->dump();
  const roster_view stored = roster_slot(dir, 0);
  EXPECT_EQ(stored.hull_points, 0);
  EXPECT_EQ(stored.deaths, 1);
}

}  // namespace
}  // namespace e2e
