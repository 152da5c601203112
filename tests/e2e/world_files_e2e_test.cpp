// A world file lost beside the others stops every mode with its name, and a sysop mode that
// ends through an error says so in its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// The log is searched for this whole sentence, while the waits on the screen match only its
// opening words.
constexpr const char* lost_stars =
    "'VLStars.DAT' is missing while the rest of the world is there: restore it, or start a new "
    "game with -I.";

class LostWorldFile : public ::testing::Test {
 protected:
  // The pilot registers while the star file is still there, and only then is the file removed, so
  // each test starts from a played world with one gap. A constructor cannot use ASSERT_TRUE, which
  // returns from the function, so a failed registration is recorded and the test body still runs.
  LostWorldFile() {
    write_small_world(dir);
    EXPECT_TRUE(register_and_leave(dir, "Rhea Tarn", "Rhea", "Kestrel"));
    std::filesystem::remove(dir / "VLStars.DAT");
  }
  std::string error_log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }

  game_dir dir;
};

TEST_F(LostWorldFile, MaintenanceNamesTheFileLogsItAndFails) {
  door_session s(driven_game_options(dir, {"-M"}));
  ASSERT_TRUE(s.wait_for_text("'VLStars.DAT' is missing")) << s.dump();
  // A sysop mode reports the error as status 1; the caller's session below meets the same missing
  // file and ends with 0.
  EXPECT_EQ(wait_exit_past_pauses(s), 1) << s.dump();
  EXPECT_NE(error_log().find(lost_stars), std::string::npos) << error_log();
  EXPECT_FALSE(std::filesystem::exists(dir / "VLStars.DAT")) << "no new galaxy beside the old";
}

TEST_F(LostWorldFile, APlayersCallEndsWithTheMessageAndItsUsualStatus) {
  door_session s(driven_game_options(dir));
  ASSERT_TRUE(type_login(s, "Rhea Tarn"));
  ASSERT_TRUE(s.wait_for_text("'VLStars.DAT' is missing")) << s.dump();
  EXPECT_EQ(wait_exit_past_pauses(s), 0) << s.dump();
  EXPECT_FALSE(std::filesystem::exists(dir / "VLStars.DAT"));
}

// With -I the missing file is no error: the run must end with 0 within 60 seconds, without a key
// typed by the test, and leave a star file behind.
TEST_F(LostWorldFile, ANewGameBuildsTheWorldAfresh) {
  door_session s(game_options(dir, {"-I"}));
  EXPECT_EQ(s.wait_exit(std::chrono::seconds(60)), 0) << s.dump();
  EXPECT_TRUE(std::filesystem::exists(dir / "VLStars.DAT"));
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The cast keeps
// the low eight bits of each draw.
std::string noise(std::size_t size) {
  std::mt19937 dice(11);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(dice());
  return bytes;
}

// Each damage stops the run that meets it with the file named on the screen and in the log,
// and leaves the file as it found it.
TEST(DamagedWorldFile, IsRefusedByNameAndNeverWrittenBack) {
  const struct {
    const char* name;
    // The file that must stay unchanged, which is not always the one damaged: the MAX_PLAYERS
    // cases write VOIDLNCR.CFG and watch VLIndex.DAT.
    const char* file;
    std::function<void(const game_dir&)> damage;
    const char* mode;  // nullptr: a caller's login
    const char* shown;
  } cases[] = {
      {"garbled roster record", "VLRoster.DAT",
       [](const game_dir& d) {
         std::string roster = read_bytes(d, "VLRoster.DAT");
         // As many bytes go in as come out, so the file keeps its length and only the contents of
         // the first record can be refused.
         roster.replace(0, 3833, noise(3833));
         d.write_file("VLRoster.DAT", roster);
       },
       nullptr, "The file 'VLRoster.DAT' is damaged: record 0:"},
      {"team file of random bytes", "VLTeams.DAT",
       [](const game_dir& d) { d.write_file("VLTeams.DAT", noise(24500)); }, "-R",
       "The file 'VLTeams.DAT' is damaged: record 0:"},
      {"star file one byte too long", "VLPlanet.DAT",
       [](const game_dir& d) { std::filesystem::resize_file(d / "VLPlanet.DAT", 378001); }, nullptr,
       "The file 'VLPlanet.DAT' is damaged: it is 378001 bytes long"},
      {"MAX_PLAYERS raised", "VLIndex.DAT",
       [](const game_dir& d) { d.write_file("VOIDLNCR.CFG", "MAX_PLAYERS = 30\r\n"); }, "-R",
       "'VLIndex.DAT' holds 20 players where MAX_PLAYERS is 30"},
      {"MAX_PLAYERS raised, at maintenance", "VLIndex.DAT",
       [](const game_dir& d) { d.write_file("VOIDLNCR.CFG", "MAX_PLAYERS = 30\r\n"); }, "-M",
       "Set MAX_PLAYERS back to 20 in VOIDLNCR.CFG"},
  };
  for (const auto& c : cases) {
    game_dir dir;
    write_small_world(dir);
    ASSERT_TRUE(register_and_leave(dir, "Rhea Tarn", "Rhea", "Kestrel"));
    c.damage(dir);
    // Read after the damage, so the comparison below is with the damaged bytes and would catch a
    // repair as well as an overwrite.
    const std::string before = read_bytes(dir, c.file);
    door_session s(driven_game_options(
        dir, c.mode == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.mode}));
    // The login's result is not checked here; if it fails, the wait for the message fails and
    // dumps the screen.
    if (c.mode == nullptr) type_login(s, "Rhea Tarn");
    EXPECT_TRUE(s.wait_for_text(c.shown)) << c.name << "\n" << s.dump();
    // The door has to end before the log and the file are read, or a late write could be missed.
    wait_exit_past_pauses(s);
    EXPECT_NE(read_bytes(dir, "VOIDLNCR.ERR").find(c.shown), std::string::npos) << c.name;
    EXPECT_EQ(read_bytes(dir, c.file), before) << c.name << ": the file was written";
    EXPECT_FALSE(s.raw().find("C E N T R A L") != std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace e2e
