/*
 * Drives the sensor commands through the real parser and dispatcher and checks what the player
 * would see. Short answers are read from the message lines, listings from the text sent to the
 * line, and the open page from page_kind. The fixture sets up stored records and live flight
 * objects alike, because the commands draw on both. Several tests also check that a command leaves
 * the current player's loaded state as it was.
 */
#include "flight/sensor_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"
#include "flight/sensor_arguments.h"

namespace {

using lines = std::vector<std::string>;

// The fixture's pilot in slot 0 orbiting planet 0 of system 0, another pilot in slot 1 who is
// flying on another node, system 5 explored with only its planet 1, and a Skree ship 950.
class sensor_commands : public flight_fixture {
 protected:
  sensor_commands() {
    flight().own_slot = 10;
    // Copies only the space_object part of the ship record, giving the flight object the position
    // stored in the roster.
    own_object() = static_cast<const space_object&>(game().roster.ship);
    std::strcpy(game().index[1].user_name, "ANN HELM");
    store_index();
    update_roster(1, [](roster_record& r) {
      std::strcpy(r.user_name, "ANN HELM");
      r.in_use = 1;
      // 750 points on 10 hulls, at 100 points a hull, is three quarters of full strength, which
      // the size-up test expects as 25% damage.
      r.ship.hulls = 10;
      r.ship.hull_points = 750;
    });
    star_system five;
    five.number = 5;
    five.planets[1] = planet_entry{1, 300, 50800, 50000, 240, 0.9, 2, 95, -20, 12.5, 87.25, -1};
    game().system = five;
    store_system(5);
    // Building system 5 overwrote game().system, so system 0 is loaded again. Later checks that
    // the system number is 0 rely on this.
    load_system(0);
    // Without this mark the library would refuse system 5 as it does system 7.
    game().roster.explored[5] = 1;
    settings().computer_enemies = 5;
    // Enemy entry 2 points at object slot 3, and that object's owner is the 950 typed in the
    // tests. Its 300 points on 6 hulls come to 50% damage.
    flight().enemies[2].object_slot = 3;
    flight().enemies[2].hulls = 6;
    flight().enemies[2].hull_points = 300;
    space_object& skree = flight().objects[3];
    skree = own_object();
    // The copy of the player's object would otherwise sit in the player's own system.
    skree.system = no_system;
    skree.owner = 950;
  }

  // An empty text stands for a bare Enter, which the tests use to close an open page.
  void run(const char* text) {
    std::strcpy(flight().command.line, text);
    dispatch_command(parse_command());
  }
  // Empty lines are skipped, so the expected lists compare the text and its order but not the
  // window rows.
  lines messages() const {
    lines shown;
    for (const char* text : flight().popups.message_lines) {
      if (text[0] != '\0') shown.emplace_back(text);
    }
    return shown;
  }
};

TEST_F(sensor_commands, size_up_reads_players_as_stored_and_computer_ships_by_number) {
  // 1000 still passes as a ship number and is merely unknown, while 1001 falls among the 1000 + k
  // numbers of missiles and probes and gets the other error.
  const struct {
    const char* line;
    lines expected;
  } cases[] = {
      {"siz 1", {"Imperial Ship 1", "  Size       : Cruiser", "  Hull Damage:  25%"}},
      {"siz 0", {"Imperial Ship 0", "  Size       : Scout", "  Hull Damage:   0%"}},
      {"siz 950", {"Skree Ship 950", "  Size       : Cruiser", "  Hull Damage:  50%"}},
      {"siz 2", {"\a>> Unknown ship ID <<"}},
      {"siz 1000", {"\a>> Unknown ship ID <<"}},
      {"siz 951", {"\a>> Unknown ship ID <<"}},
      {"siz 1001", {"\a>> Must be a ship ID <<"}},
      {"siz x", {"\a>> Must be a ship ID <<"}},
  };
  // Sizing up slot 1 reads another pilot's record, so the file must stay identical and slot 0 must
  // remain the current one.
  const std::string roster_before = read_file("VLRoster.DAT");
  for (const auto& c : cases) {
    run(c.line);
    EXPECT_EQ(messages(), c.expected) << c.line;
  }
  EXPECT_EQ(read_file("VLRoster.DAT"), roster_before);
  EXPECT_EQ(game().current_slot, 0);
  EXPECT_STREQ(game().roster.user_name, "");
}

TEST_F(sensor_commands, size_up_of_a_pilot_with_no_hulls_left_shows_full_damage) {
  // With no hulls there is no full strength to take a percentage of, so the expected damage is
  // fixed at 100%.
  update_roster(1, [](roster_record& r) { r.ship = ship_record{}; });
  run("siz 1");
  EXPECT_EQ(messages(),
            (lines{"Imperial Ship 1", "  Size       : Destroyer", "  Hull Damage: 100%"}));
}

TEST_F(sensor_commands, the_library_checks_the_star_and_reports_on_its_planets) {
  const struct {
    const char* line;
    const char* error;
  } refusals[] = {
      {"lib 7", "\a>> System has not been probed <<"},
      {"lib x", "\a>> Bad star number <<"},
  };
  // A refusal must come before any page opens or another system replaces the loaded one.
  for (const auto& r : refusals) {
    run(r.line);
    EXPECT_EQ(messages(), lines{r.error}) << r.line;
    EXPECT_EQ(flight().popups.page_kind, 0) << r.line;
    EXPECT_EQ(game().system.number, 0) << r.line;
  }
  // A planet the reported system lacks (system 5 has only planet 1) means all of them.
  for (const char* all : {"lib 5 0", "lib 5 9", "lib 5"}) {
    // Discards output from earlier commands, so the searches below see this report alone.
    line.take_sent();
    run(all);
    const std::string page = line.take_sent();
    EXPECT_NE(page.find("Star System 5"), std::string::npos) << all;
    EXPECT_EQ(page.find("Star System 5, Planet"), std::string::npos) << all;
    EXPECT_EQ(flight().popups.page_kind, 3) << all;
    // Closes the page, so that the next round's page_kind of 3 can only come from its own command.
    run("");
  }
  line.take_sent();
  run("lib 5 1");
  const std::string page = line.take_sent();
  EXPECT_NE(page.find("Star System 5, Planet 1"), std::string::npos);
  EXPECT_NE(page.find("  Rotation     :  182.5 days"), std::string::npos);
  EXPECT_NE(page.find("Press [RETURN] to continue..."), std::string::npos);
  EXPECT_EQ(flight().popups.page_kind, 3);
  // The report is about system 5, yet the player's system 0 must be the loaded one afterwards.
  EXPECT_EQ(game().system.number, 0);
  run("");
  EXPECT_EQ(flight().popups.page_kind, 0);
}

TEST_F(sensor_commands, scans_check_their_radius_and_end_on_enter_or_stick) {
  run("sca 51");
  EXPECT_EQ(messages(), lines{"\a>> Radius must be 1-50 <<"});
  run("ese 301");
  EXPECT_EQ(messages(), lines{"\a>> Radius must be 1-300 <<"});
  // A negative radius is refused, unlike a missing one, which takes the default as the plain "sca"
  // below shows.
  run("sca -1");
  EXPECT_EQ(messages(), lines{"\a>> Radius must be 1-50 <<"});
  line.take_sent();
  run("sca");
  EXPECT_NE(line.take_sent().find("Scanning star system."), std::string::npos);
  EXPECT_EQ(flight().popups.page_kind, 4);
  run("");
  EXPECT_EQ(flight().popups.page_kind, 0);
  // With sticky popups the listing ends at once: page_kind becomes 1 and no prompt is sent.
  flight().popups.sticky_popups = true;
  run("sea");
  EXPECT_EQ(flight().popups.page_kind, 1);
  EXPECT_EQ(line.take_sent().find("Press [RETURN]"), std::string::npos);
}

TEST_F(sensor_commands, the_survey_needs_a_system_and_a_planet_of_it) {
  run("sur 3");
  EXPECT_EQ(messages(), lines{"\a>> No such planet <<"});
  line.take_sent();
  run("sur 0");
  const std::string page = line.take_sent();
  EXPECT_NE(page.find("Survey of planet 0:"), std::string::npos);
  EXPECT_NE(page.find(" No colony is present."), std::string::npos);
  EXPECT_EQ(flight().popups.page_kind, 5);
  run("");
  // Changing the flight object alone is enough for the survey to see the ship in hyperspace.
  own_object().system = no_system;
  run("sur 0");
  EXPECT_EQ(messages(), lines{"\a>> You are in hyperspace <<"});
}

TEST_F(sensor_commands, arguments_name_stars_planets_and_ships_by_number_or_letter) {
  auto& letters = flight().display.letters;
  // The first two values are the type and the id: A shows star 35, B planet 2, C ship 905 and D an
  // object numbered 7, which reads as 1007. The same letter is therefore valid for one reader and
  // refused by another.
  letters[0] = {3, 35, 0, 0, 0, 1};
  letters[1] = {4, 2, 0, 0, 0, 1};
  letters[2] = {1, 905, 1, 0, 0, 1};
  letters[3] = {2, 7, 2, 0, 0, 1};
  const struct {
    // A pointer to the reader in each row lets one table cover all three functions.
    int (*read)(const char*);
    const char* word;
    int expected;
  } cases[] = {
      {read_star_argument, "a", 35},
      {read_star_argument, "B", no_argument},
      {read_star_argument, "999", 999},
      {read_star_argument, "1000", no_argument},
      {read_star_argument, "", no_argument},
      {read_star_argument, "x5", no_argument},
      {read_planet_argument, "b", 2},
      {read_planet_argument, "7", 7},
      {read_planet_argument, "8", no_argument},
      {read_planet_argument, "a", no_argument},
      {read_ship_argument, "c", 905},
      {read_ship_argument, "D", 1007},
      {read_ship_argument, "-12", 1012},
      {read_ship_argument, "-1000", no_argument},
      {read_ship_argument, "e", no_argument},
      {read_ship_argument, "1000", 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.word), c.expected) << c.word;
}

}  // namespace
