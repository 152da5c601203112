/*
 * Checks the exploration report line by line through its text file, and the sharing of a Captain's
 * finds with his team. The fixture stores three systems, one colony and a team in a scratch
 * directory, and the tests vary a setting or the membership. Writing the report loads the teams,
 * so the team's flags have to be on disk, while the Captain's own flags and his team number are
 * used from memory.
 */
#include "community/exploration.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

// The Captain in slot 0 explored systems 1 and 3; his team 0 also knows 3 and 5. System 1 has
// a colony of his on planet 0 and an uninhabited planet 1 without any colony record.
class exploration_test : public ::testing::Test {
 protected:
  exploration_test() {
    game() = game_state{};
    settings().max_players = 4;
    // Files of zeroed records give the stores below a place to write to.
    write_file("VLPlanet.DAT", std::string(star_system::size * star_count, '\0'));
    write_file("VLColony.DAT", std::string(colony_record::size, '\0'));
    game_state& g = game();
    for (const int number : {1, 3, 5}) {
      g.system = star_system{};
      g.system.number = static_cast<std::int16_t>(number);
      // 0 is a real colony number, so a planet without a colony has to carry no_colony.
      for (planet_entry& planet : g.system.planets) planet.colony = no_colony;
      g.system.planets[0] = planet_at(50.0, 20.0, number == 1 ? 0 : no_colony);
      if (number == 1) g.system.planets[1] = planet_at(10.0, 5.0, no_colony);
      store_system(number);
    }
    g.colony = colony_record{};
    g.colony.owner = 0;
    store_colony(0);
    g.colony_count = 1;
    load_teams();
    std::snprintf(g.teams[0].name, sizeof g.teams[0].name, "Red Comets");
    g.teams[0].members[0] = 0;
    // System 3 is known to both and 5 to the team alone, which separates plain lines from marked
    // ones.
    g.teams[0].explored[3] = 1;
    g.teams[0].explored[5] = 1;
    store_teams();
    g.current_slot = 0;
    g.index[0].team = 0;
    g.roster.explored[1] = 1;
    g.roster.explored[3] = 1;
  }
  ~exploration_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  static planet_entry planet_at(double habitability, double metal, std::int16_t colony) {
    planet_entry p;
    p.exists = 1;
    p.habitability = habitability;
    p.metal_content = metal;
    p.colony = colony;
    return p;
  }

  static std::string report() {
    EXPECT_TRUE(write_exploration_file("VLEXP0.DAT"));
    const std::string text = read_file("VLEXP0.DAT");
    // The report's first line holds the current time, so the comparison starts at the rule under
    // the column titles.
    return text.substr(text.find("----  --------"));
  }

  scratch_dir dir;
};

constexpr const char* rule =
    "----  -------- -------- -------- -------- -------- -------- -------- --------\r\n";

TEST_F(exploration_test, OwnSystemsPlainTeamSystemsMarkedAndInhabitedPlanetsStarred) {
  settings().show_inhabited = true;
  // System 1's second planet has no colony and gets no star, although the planet beside it does.
  EXPECT_EQ(report(), std::string(rule) +
                          "   1  * 50/ 20   10/  5\r\n"
                          "   3    50/ 20\r\n"
                          "T  5    50/ 20\r\n");
  EXPECT_NE(read_file("VLEXP0.DAT").find("('*' next to habitability denotes inhabited planet)"),
            std::string::npos);
}

TEST_F(exploration_test, WithoutShowInhabitedNoStarsAndNoLegend) {
  // show_inhabited keeps its default here, which is off; a blank in place of the star leaves the
  // columns where they were.
  EXPECT_EQ(report(), std::string(rule) +
                          "   1    50/ 20   10/  5\r\n"
                          "   3    50/ 20\r\n"
                          "T  5    50/ 20\r\n");
  EXPECT_EQ(read_file("VLEXP0.DAT").find("denotes inhabited"), std::string::npos);
}

TEST_F(exploration_test, ACaptainOnNoTeamSeesOnlyHisOwnSystems) {
  // The team's flags are still stored, but without the membership system 5 drops out, while 3
  // stays as the Captain's own.
  game().index[0].team = no_team;
  EXPECT_EQ(report(), std::string(rule) +
                          "   1    50/ 20   10/  5\r\n"
                          "   3    50/ 20\r\n");
}

TEST_F(exploration_test, SharingAddsTheCaptainsSystemsToHisTeam) {
  load_index();
  // Stored as well as set in memory, so that a reload of the index still finds the Captain on team
  // 0.
  game().index[0].team = 0;
  store_index();
  share_exploration();
  load_teams();
  const auto& shared = game().teams[0].explored;
  EXPECT_EQ(shared[1], 1);
  EXPECT_EQ(shared[3], 1);
  EXPECT_EQ(shared[5], 1) << "flags are never cleared";
  // Neither the Captain nor his team explored system 2, so sharing must not set it.
  EXPECT_EQ(shared[2], 0);
}

}  // namespace
