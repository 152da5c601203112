// The sysop's -I on a populated game directory, and a first start in an empty one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Existence is checked first because file_size throws for a missing file. The two sizes are 8008
// bytes for the stars (an 8-byte header and 1000 records of 8) and 24500 for the teams (20 of
// 1225).
bool built_world(const game_dir& dir) {
  for (const char* name : {"VLAngles.DAT", "VLStars.DAT", "VLPlanet.DAT", "VLColony.DAT",
                           "VLTeams.DAT", "VLStarXY.DAT"}) {
    if (!fs::exists(dir / name)) return false;
  }
  return fs::file_size(dir / "VLStars.DAT") == 8 + 1000 * 8 &&
         fs::file_size(dir / "VLTeams.DAT") == 20 * 1225;
}

TEST(Initialise, AnnouncesEachExistingFileInOrderAndBuildsANewWorld) {
  game_dir dir;
  {
    // This run makes the world that -I has to replace; its session ends with the block.
    door_session first(game_options(dir, {"-R"}));
    ASSERT_EQ(first.wait_exit(), 0) << first.dump();
  }
  ASSERT_TRUE(built_world(dir));
  dir.write_file("VOIDLNCR.ERR", "old entries\r\n");
  dir.write_file("VLStand.json", "{\"captains\": [\"Old Tarn\"]}");
  dir.write_file("VLStand.html", "<td>Old Tarn</td>");
  const auto old_stars = fs::last_write_time(dir / "VLStars.DAT");

  door_session s(game_options(dir, {"-I"}));
  ASSERT_EQ(s.wait_exit(), 0) << s.dump();
  const std::string& out = s.raw();
  const std::string expected_order[] = {"VOIDLNCR.ERR", "VLRoster.DAT", "VLIndex.DAT",
                                        "VLStars.DAT",  "VLPlanet.DAT", "VLColony.DAT",
                                        "VLTeams.DAT",  "VLAngles.DAT", "VLStarXY.DAT"};
  // Each search starts where the previous message was found, so the test passes only if the
  // messages come in the listed order.
  std::size_t at = 0;
  for (const std::string& name : expected_order) {
    const std::size_t found = out.find("Removing '" + name + "'.\r\n", at);
    ASSERT_NE(found, std::string::npos) << name << " after offset " << at << "\n" << out;
    at = found;
  }
  EXPECT_FALSE(fs::exists(dir / "VLRoster.DAT"));
  EXPECT_FALSE(fs::exists(dir / "VLIndex.DAT"));
  EXPECT_FALSE(fs::exists(dir / "VLStand.json")) << "the old game's standings are gone";
  EXPECT_FALSE(fs::exists(dir / "VLStand.html"));
  EXPECT_TRUE(built_world(dir));
  // Equal times are accepted, as both writes may fall within one tick of the file clock.
  EXPECT_GE(fs::last_write_time(dir / "VLStars.DAT"), old_stars);
  // The log's name is announced, but its old text must not reach the screen.
  EXPECT_EQ(out.find("old entries"), std::string::npos);
}

}  // namespace
}  // namespace e2e
