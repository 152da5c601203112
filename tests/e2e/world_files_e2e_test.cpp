// A world file lost beside the others stops every mode with its name, and a sysop mode that
// ends through an error says so in its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// Takes one file out of a world that already has a player and starts the program on the rest, each
// test in a different mode. Maintenance and a player's call must stop and leave the file missing,
// while -I must create it again.
constexpr const char* lost_stars =
    "'VLStars.DAT' is missing while the rest of the world is there: restore it, or start a new "
    "game with -I.";

class LostWorldFile : public ::testing::Test {
 protected:
  // The file is removed last because registering the player needs the complete world.
  LostWorldFile() {
    write_small_world(dir);
    EXPECT_TRUE(register_and_leave(dir, "Rhea Tarn", "Rhea", "Kestrel"));
    std::filesystem::remove(dir / "VLStars.DAT");
  }
  std::string error_log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }

  game_dir dir;
};

TEST_F(LostWorldFile, MaintenanceNamesTheFileLogsItAndFails) {
  door_session s(game_options(dir, {"-M"}));
  ASSERT_TRUE(s.wait_for_text("'VLStars.DAT' is missing")) << s.dump();
  EXPECT_EQ(s.wait_exit(), 1) << s.dump();
  // The screen is searched for the opening words only; the log must hold the full sentence.
  EXPECT_NE(error_log().find(lost_stars), std::string::npos) << error_log();
  EXPECT_FALSE(std::filesystem::exists(dir / "VLStars.DAT")) << "no new galaxy beside the old";
}

TEST_F(LostWorldFile, APlayersCallEndsWithTheMessageAndItsUsualStatus) {
  door_session s(game_options(dir));
  ASSERT_TRUE(type_login(s, "Rhea Tarn"));
  ASSERT_TRUE(s.wait_for_text("'VLStars.DAT' is missing")) << s.dump();
  // The same error gives status 1 in maintenance but 0 for a player's call.
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  EXPECT_FALSE(std::filesystem::exists(dir / "VLStars.DAT"));
}

TEST_F(LostWorldFile, ANewGameBuildsTheWorldAfresh) {
  door_session s(game_options(dir, {"-I"}));
  EXPECT_EQ(s.wait_exit(std::chrono::seconds(60)), 0) << s.dump();
  EXPECT_TRUE(std::filesystem::exists(dir / "VLStars.DAT"));
}

}  // namespace
}  // namespace e2e
