/*
 * Drives the colony sub-menus with typed keys and checks both the colony file and the text sent to
 * the caller. The fixture builds a roster and a colony file in a scratch directory and stores
 * colony 1 for the player. Input has to be queued before a menu is called, and it ends with R
 * unless the menu is expected to leave by itself.
 */
#include "colonies/colony_menus.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/session_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int colony_number = 1;
constexpr int player = 1;

// A caller on the line, working on colony 1 of a small colony file.
class colony_menus_test : public session_fixture {
 protected:
  colony_menus_test() {
    // The game state and settings are global, so they are reset here and again in the destructor,
    // to keep tests independent.
    game() = game_state{};
    settings().max_players = 5;
    create_roster();
    game().index[player].team = no_team;
    store_index();
    write_file("VLColony.DAT", std::string(colony_record::size * 2, '\0'));
    game().current_slot = player;
    colony_record& c = game().colony;
    c.owner = player;
    c.number = colony_number;
    c.colonists = 1000.0;
    c.armaments_capacity = 900.0;
    c.armaments_wanted = 0.8;
    c.construction_share = 0.2;
    store_colony(colony_number);
  }
  ~colony_menus_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  // Loading goes through game().colony, so the copy in memory is set aside and put back; the menus
  // under test keep what they hold.
  static colony_record stored() {
    const colony_record held = game().colony;
    load_colony(colony_number);
    const colony_record on_disk = game().colony;
    game().colony = held;
    return on_disk;
  }

  scratch_dir dir;
};

TEST_F(colony_menus_test, shares_all_set_to_nothing_leave_everyone_to_construction) {
  // Each letter picks a share and 0 is its new value. With all seven at 0 the gap is 1, shown as
  // +100.0%, and leaving with R gives it all to construction.
  line.type("A0\rB0\rC0\rD0\rE0\rF0\rG0\r");
  line.type("R");
  EXPECT_TRUE(industry_management());
  // The line under the shares follows each answer in place.
  EXPECT_NE(line.sent().find("\x1b[17;1H\x1b[K\x1b[17;20H[ ] Assignments need to be adjusted "
                             "+100.0%"),
            std::string::npos)
      << line.sent();
  const colony_record c = stored();
  EXPECT_EQ(c.construction_share, 1.0);
  EXPECT_EQ(c.armaments_wanted, 0.0);
  EXPECT_EQ(c.armaments, 0.0) << "the work force follows the new shares";
}

TEST_F(colony_menus_test, each_planetary_setting_reaches_the_colony_file) {
  line.type("D12.5\rL20\rT150\rPTCNew Eden\rR");
  EXPECT_TRUE(planetary_operations());
  const colony_record c = stored();
  EXPECT_EQ(c.draft_rate, 12.5);
  EXPECT_EQ(c.tax_rate, 20.0);
  EXPECT_GT(c.bureaucrats, 0.0) << "the work force is assigned for the new tax rate";
  EXPECT_EQ(c.surplus, 150.0);
  EXPECT_EQ(c.port_access, -1) << "Team only without a team is the owner only";
  EXPECT_EQ(std::string(c.name), "New Eden");
  EXPECT_NE(line.sent().find("Colony Name  : New Eden"), std::string::npos);
}

TEST_F(colony_menus_test, a_colony_lost_meanwhile_takes_no_change) {
  // Changes the owner on disk only, while memory still names the player, as if another node had
  // done it.
  colony_record taken = stored();
  taken.owner = 3;
  const colony_record mine = game().colony;
  game().colony = taken;
  store_colony(colony_number);
  game().colony = mine;

  line.type("D10\r");
  EXPECT_FALSE(planetary_operations());
  // The refused edit left the other owner's record in memory, so the player's outdated copy is put
  // back before each menu.
  game().colony = mine;
  line.type("A5\r");
  EXPECT_FALSE(stockpile_management());
  game().colony = mine;
  // R alone is refused too, because leaving this menu stores the balanced shares.
  line.type("R");
  EXPECT_FALSE(industry_management());
  const colony_record c = stored();
  EXPECT_EQ(c.owner, 3);
  EXPECT_EQ(c.draft_rate, 0.0);
  EXPECT_EQ(c.metal_ores_threshold, 0.0);
  EXPECT_EQ(c.construction_share, 0.2);
}

}  // namespace
