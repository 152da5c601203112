/*
 * Runs the first start's loads in a scratch directory with seeded dice and checks the files and
 * screen output that come of it. The fixture installs the builders, and first_start sets them off
 * through the ordinary loads. The world check then empties game() and reads everything back, so it
 * judges the written files and not what the build left in memory. It goes from stars to planets to
 * colonies, where the planet check hands on the list of colony sites it found. Other tests cover
 * the progress display, a build cut short and failing files.
 */
#include "app/galaxy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/home_worlds.h"
#include "core/settings.h"
#include "core/world/galaxy_layout.h"
#include "door/testing/session_fixture.h"
#include "tests/support/dice.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// What the screen shows once the backspaces have done their work.
std::string visible(const std::string& sent) {
  std::string shown;
  for (const char c : sent) {
    if (c == '\b') {
      // A backspace with nothing before it is dropped, since pop_back on an empty string is
      // undefined.
      if (!shown.empty()) shown.pop_back();
    } else {
      shown += c;
    }
  }
  return shown;
}

// The percentages a progress line showed between its 0% and its 100%.
std::vector<int> percent_steps(const std::string& sent, const std::string& label) {
  const std::size_t start = sent.find(label);
  // The search starts at the label, so the 100% of an earlier line is not taken for the end of
  // this one.
  const std::size_t end = sent.find("100%", start);
  const std::string section = sent.substr(start, end - start);
  // In this literal \b is the backspace character itself, not the word boundary of regular
  // expressions. A step is three of them, two characters and a percent sign; stoi skips the blank
  // in " 5".
  const std::regex step("\b{3}([ 0-9]{2})%");
  std::vector<int> steps;
  for (auto it = std::sregex_iterator(section.begin(), section.end(), step);
       it != std::sregex_iterator(); ++it) {
    steps.push_back(std::stoi((*it)[1]));
  }
  return steps;
}

std::vector<int> every(int first, int last, int step) {
  std::vector<int> values;
  for (int v = first; v <= last; v += step) values.push_back(v);
  return values;
}

class galaxy_test : public session_fixture {
 protected:
  galaxy_test() {
    // The reset comes before the installation because it would drop the builders.
    game() = game_state{};
    install_world_builders();
  }
  ~galaxy_test() override {
    game() = game_state{};
    // Settings outlive a test, and the star list test changes a path in them.
    settings() = game_settings{};
  }

  // The first start's loads, as the main sequence runs them.
  static void first_start() {
    load_angles();
    load_stars();
    load_teams();
  }

  // Reads the world back from its files and checks everything that must hold of it.
  void expect_valid_world() {
    // Drops the builders along with the data, so the loads below must get by with the files
    // already there.
    game() = game_state{};
    load_angles();
    load_stars();
    const game_state& g = game();
    // 124 years after 1900: the test clock stands in 2024.
    EXPECT_EQ(g.galaxy_year, 124);
    EXPECT_EQ(g.last_maintenance_time, static_cast<std::int32_t>(time.clock.wall_time()));
    expect_valid_stars();
    const std::vector<std::pair<int, int>> colony_planets = expect_valid_planets();
    // An ASSERT, because with a wrong count the colony checks below would compare records with the
    // wrong planets.
    ASSERT_EQ(static_cast<int>(colony_planets.size()), g.colony_count);
    EXPECT_EQ(fs::file_size("VLColony.DAT"), 456U * static_cast<unsigned>(g.colony_count));
    expect_valid_colonies(colony_planets);
    expect_star_list();
  }

  void expect_valid_stars() {
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < star_count; ++i) {
      const star_position& s = game().stars[static_cast<std::size_t>(i)];
      if (i < home_system_count) {
        EXPECT_EQ(s.x, home_worlds[static_cast<std::size_t>(i)].x);
        EXPECT_EQ(s.y, home_worlds[static_cast<std::size_t>(i)].y);
      }
      // Stars sit in the middle of cells 100 units wide: 50, 150 and so on to 99950. Dividing by
      // 100 gives the cell, 0 to 999.
      EXPECT_TRUE(s.x >= 50 && s.x <= 99950 && s.x % 100 == 50) << "star " << i << " x " << s.x;
      EXPECT_TRUE(s.y >= 50 && s.y <= 99950 && s.y % 100 == 50) << "star " << i << " y " << s.y;
      // The set refuses a pair it already holds, which shows up two stars in one cell.
      EXPECT_TRUE(cells.emplace(s.x / 100, s.y / 100).second) << "star " << i << " shares a cell";
    }
  }

  static void expect_valid_home_world(const planet_entry& p) {
    EXPECT_EQ(p.orbit, 100);
    EXPECT_DOUBLE_EQ(p.gravity, 1.0);
    EXPECT_EQ(p.atmosphere, atmosphere_breathable);
    EXPECT_DOUBLE_EQ(p.habitability, 100.0);
    EXPECT_TRUE(p.rotation >= 356 && p.rotation <= 375);
    EXPECT_TRUE(p.temp_min >= 0 && p.temp_min <= 14);
    EXPECT_TRUE(p.temp_max >= 95 && p.temp_max <= 109);
    EXPECT_TRUE(p.metal_content > 50.0 && p.metal_content <= 75.0);
  }

  static void expect_valid_planet(const planet_entry& p) {
    EXPECT_GE(p.rotation, 5);
    EXPECT_TRUE(p.gravity >= 0.1 - 1e-9 && p.gravity <= 19.5 + 1e-9) << p.gravity;
    // Works out the atmosphere the gravity calls for and compares it with the stored one. Gravity
    // 0.2 must have none, 0.5 mildly toxic and 6.0 fuel. From 0.7 to 5.0 a poisonous one is
    // accepted as it is, and anything else must be breathable.
    std::int16_t atmosphere = p.atmosphere;
    if (p.gravity < 0.3) {
      atmosphere = atmosphere_none;
    } else if (p.gravity < 0.7) {
      atmosphere = atmosphere_mildly_toxic;
    } else if (p.gravity > 5.0) {
      atmosphere = atmosphere_fuel;
    } else if (p.atmosphere != atmosphere_poisonous) {
      atmosphere = atmosphere_breathable;
    }
    EXPECT_EQ(p.atmosphere, atmosphere) << "gravity " << p.gravity;
    EXPECT_LT(p.temp_min, p.temp_max);
    EXPECT_TRUE(p.metal_content > 5.0 && p.metal_content <= 95.0 + 1e-9);
  }

  // Checks every system; returns (system, planet) of each colony in colony-number order.
  std::vector<std::pair<int, int>> expect_valid_planets() {
    // 1000 systems of 378 bytes each.
    EXPECT_EQ(fs::file_size("VLPlanet.DAT"), 378000U);
    std::vector<std::pair<int, int>> colonies;
    for (int i = 0; i < star_count; ++i) {
      SCOPED_TRACE("system " + std::to_string(i));
      load_system(i);
      const star_system& s = game().system;
      EXPECT_EQ(s.number, i);
      int count = 0;
      std::int32_t inner_orbit = 0;
      for (int j = 0; j < planets_per_system; ++j) {
        const planet_entry& p = s.planets[static_cast<std::size_t>(j)];
        if (p.exists == 0) {
          EXPECT_EQ(p.colony, no_colony);
          continue;
        }
        // The count moves on only for planets that exist, so a gap shows: with planets at 0, 1 and
        // 3, the count is 2 when j is 3.
        EXPECT_EQ(count++, j) << "planets fill the inner orbits first";
        EXPECT_GT(p.orbit, inner_orbit) << "planet " << j;
        inner_orbit = p.orbit;
        if (is_home_world(i, j)) {
          expect_valid_home_world(p);
        } else {
          expect_valid_planet(p);
        }
        // An orbit of 100 gives a radius of 300 around the centre at 50000, 50000, and a distance
        // from 292.5 to 300 is accepted.
        const double radius = 2.0 * (p.orbit + 50);
        const double distance = std::hypot(p.x - 50000.0, p.y - 50000.0);
        EXPECT_TRUE(distance <= radius && distance >= 0.975 * radius) << "planet " << j;
        EXPECT_TRUE(p.habitability >= 0.0 && p.habitability <= 100.0);
        if (p.habitability > 0.9) {
          // The number must equal the count of colonies found so far, so numbers run without gaps
          // in system and planet order.
          EXPECT_EQ(p.colony, static_cast<int>(colonies.size())) << "planet " << j;
          colonies.emplace_back(i, j);
        } else {
          EXPECT_EQ(p.colony, no_colony) << "planet " << j;
        }
      }
      EXPECT_TRUE(count >= 4 && count <= 8) << count << " planets";
    }
    return colonies;
  }

  void expect_valid_colonies(const std::vector<std::pair<int, int>>& planets) {
    const auto now = static_cast<std::int32_t>(time.clock.wall_time());
    for (int n = 0; n < static_cast<int>(planets.size()); ++n) {
      SCOPED_TRACE("colony " + std::to_string(n));
      // The list is in colony-number order, so entry n names the planet that record n must belong
      // to.
      const auto [system, planet] = planets[static_cast<std::size_t>(n)];
      load_system(system);
      const planet_entry& world = game().system.planets[static_cast<std::size_t>(planet)];
      load_colony(n);
      const colony_record& c = game().colony;
      EXPECT_EQ(c.number, n);
      EXPECT_EQ(c.system, system);
      EXPECT_EQ(c.planet, planet);
      EXPECT_EQ(c.last_update, now);
      EXPECT_EQ(c.metal_rating, world.metal_content);
      EXPECT_EQ(c.habitability, world.habitability);
      if (is_home_world(system, planet)) {
        EXPECT_EQ(c.owner, -3);
        EXPECT_STREQ(c.name, home_worlds[static_cast<std::size_t>(system)].name);
        EXPECT_DOUBLE_EQ(c.colonists, 7e9);
      } else {
        EXPECT_EQ(c.owner, -1);
        // Planet 3 of system 12 is named "12.3".
        EXPECT_EQ(c.name, std::to_string(system) + "." + std::to_string(planet));
        EXPECT_DOUBLE_EQ(c.colonists, 5000.0);
        EXPECT_TRUE(c.loan_left >= 20000.0 && c.loan_left < 50000.0);
        EXPECT_GT(c.living_standard, 1.0);
      }
    }
    load_colony(0);
    // Spelled out here, so that a wrong name in the home world table is noticed too.
    EXPECT_STREQ(game().colony.name, "Arconis");
  }

  void expect_star_list() {
    std::istringstream list(read_file("VLStarXY.DAT"));
    std::string text_line;
    // getline takes off the line feed but leaves the carriage return, so the expected lines end in
    // one.
    const char* const heading[] = {"Star x,y position list for Void Lancer\r", "\r",
                                   "Star   x   y\r", "----  --- ---\r"};
    for (const char* expected : heading) {
      std::getline(list, text_line);
      EXPECT_EQ(text_line, expected);
    }
    // Numbers are padded with blanks to four and three characters, and the last character of each
    // must be a digit.
    const std::regex row("([ 0-9]{3}[0-9])  ([ 0-9]{2}[0-9]) ([ 0-9]{2}[0-9])\r");
    int count = 0;
    while (std::getline(list, text_line)) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(text_line, m, row)) << text_line;
      const star_position& s = game().stars[static_cast<std::size_t>(count)];
      EXPECT_EQ(std::stoi(m[1]), count);
      EXPECT_EQ(std::stoi(m[2]), s.x / 100);
      EXPECT_EQ(std::stoi(m[3]), s.y / 100);
      ++count;
    }
    EXPECT_EQ(count, star_count);
    const std::string text = read_file("VLStarXY.DAT");
    // Two home stars with fixed positions, checked as literal text and so independent of the
    // stored coordinates.
    EXPECT_NE(text.find("\r\n   2  750 750\r\n   3  750 250\r\n"), std::string::npos);
  }

  scratch_dir dir;
};

TEST_F(galaxy_test, first_start_builds_a_whole_valid_world) {
  for (const unsigned seed : {1U, 2U, 3U}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Without these files each seed builds anew. The planet and colony files of the seed before
    // stay, so the build must also replace existing ones.
    for (const char* name : {"VLAngles.DAT", "VLStars.DAT", "VLTeams.DAT"}) fs::remove(name);
    game() = game_state{};
    install_world_builders();
    seeded_dice dice(seed);
    first_start();
    EXPECT_EQ(fs::file_size("VLTeams.DAT"), 24500U);
    expect_valid_world();
  }
}

TEST_F(galaxy_test, first_start_shows_its_progress) {
  seeded_dice dice(9);
  first_start();
  const std::string sent = line.sent();
  EXPECT_EQ(visible(sent),
            "\r\n\r\nPre-computing angles...\r\n"
            "\r\n\r\nGenerating the galaxy...\r\n"
            "  Creating stars:    100%\r\n"
            "  Creating planets:  100%\r\n"
            "  Creating colonies: 100%\r\n\r\n");
  const std::string erase_3 = "\b\b\b";
  EXPECT_NE(sent.find("  Creating stars:      0%" + erase_3 + " 5%"), std::string::npos);
  // The lines move once per 50 stars, 20 systems and 10 systems out of 1000, which makes steps of
  // 5, 2 and 1 percent.
  EXPECT_EQ(percent_steps(sent, "Creating stars:"), every(5, 95, 5));
  EXPECT_EQ(percent_steps(sent, "Creating planets:"), every(2, 98, 2));
  EXPECT_EQ(percent_steps(sent, "Creating colonies:"), every(1, 99, 1));
  // The closing value needs a fourth backspace, because "100%" is one character longer than "95%".
  EXPECT_NE(sent.find("95%" + erase_3 + "\b100%\r\n  Creating planets:"), std::string::npos);
  EXPECT_EQ(line.flushed(), sent.size()) << "the progress waited for the screen after it";
}

// The dice of a build that the door's end cuts short in the middle of the planets.
int draws_before_cut = 0;
int draw_until_cut() {
  static std::minstd_rand engine(11);
  // With a start value of 30000, that many draws succeed and the next one ends the process. _exit
  // runs no destructors or exit handlers, so nothing gets a chance to tidy up, as when a door is
  // killed.
  if (--draws_before_cut < 0) _exit(3);
  return static_cast<int>(engine() & 0x7fffffff);
}

TEST_F(galaxy_test, build_cut_short_leaves_no_galaxy_and_is_redone) {
  // Files of an older broken build, without the stars file.
  write_file("VLPlanet.DAT", std::string(1000, 'p'));
  write_file("VLColony.DAT", std::string(10, 'c'));
  // Runs in a child process, so the exit and the changed dice do not reach this one. Code 3 proves
  // that the cut happened; a finished build would return 0.
  EXPECT_EQ(exit_code_of_child([] {
              draws_before_cut = 30000;
              set_dice_source(draw_until_cut);
              first_start();
              return 0;
            }),
            3);
  // The angles are loaded before the stars, so their file was complete when the build was cut.
  EXPECT_TRUE(fs::exists("VLAngles.DAT"));
  EXPECT_FALSE(fs::exists("VLStars.DAT"));
  EXPECT_EQ(read_file("VLPlanet.DAT"), std::string(1000, 'p')) << "nothing put in place";

  seeded_dice dice(4);
  first_start();
  expect_valid_world();
}

TEST_F(galaxy_test, failed_colony_file_ends_the_door_before_the_galaxy_exists) {
  // A directory of that name makes opening the colony file fail.
  fs::create_directory("VLColony.DAT");
  exit_code_of_child([] {
    seeded_dice dice(6);
    first_start();
    return 1;
  });
  EXPECT_NE(read_file("Error.log").find("Error opening 'VLColony.DAT': Unknown file error"),
            std::string::npos);
  EXPECT_FALSE(fs::exists("VLStars.DAT"));
  // The planets were already written at that point but not committed, so no file of that name may
  // appear.
  EXPECT_FALSE(fs::exists("VLPlanet.DAT"));
}

TEST_F(galaxy_test, star_list_failure_is_only_logged) {
  // The directory in this path does not exist, so the list cannot be created.
  std::snprintf(settings().xy_positions_file, sizeof settings().xy_positions_file, "%s",
                "missing\\VLStarXY.DAT");
  seeded_dice dice(8);
  first_start();
  // The message gives the name as it stands in the settings, backslash included.
  EXPECT_NE(read_file("Error.log").find("Could not create 'missing\\VLStarXY.DAT': "),
            std::string::npos);
  EXPECT_EQ(line.sent().find("Could not"), std::string::npos) << "nothing shown";
  EXPECT_TRUE(fs::exists("VLStars.DAT"));
  EXPECT_TRUE(fs::exists("VLColony.DAT"));
}

}  // namespace
