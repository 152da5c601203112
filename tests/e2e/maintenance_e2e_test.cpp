// The sysop's nightly -M run, twice: the first brings every colony up to date, the second
// finds the first too recent and only rewrites the score files.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/file_bytes.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

constexpr std::size_t colony_size = 456;
constexpr std::size_t system_size = 378;
constexpr std::size_t planet_colony_offset = 45;
constexpr std::size_t last_maintenance_offset = 2;
constexpr std::size_t last_update_offset = 8;
constexpr std::size_t torpedoes_offset = 160;

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Owners: two independent colonies and an Imperial world, colony n on planet 0 of star n; all
// a day old.
class Maintenance : public ::testing::Test {
 protected:
  static constexpr int owners[] = {-2, -2, -3};

  Maintenance() {
    write_small_world(dir);
    std::string systems = read_all(dir / "VLPlanet.DAT");
    std::string colonies(colony_size * std::size(owners), '\0');
    for (std::size_t n = 0; n < std::size(owners); ++n) {
      put_s16(systems, n * system_size + 2 + planet_colony_offset, static_cast<int>(n));
      put_s16(colonies, n * colony_size, owners[n]);
      put_s16(colonies, n * colony_size + 2, static_cast<int>(n));
      put_s16(colonies, n * colony_size + 6, static_cast<int>(n));
      put_s32(colonies, n * colony_size + last_update_offset, now() - 86400);
    }
    dir.write_file("VLPlanet.DAT", systems);
    dir.write_file("VLColony.DAT", colonies);
    set_last_pass(now() - 72000 - 60);
  }

  void set_last_pass(std::int64_t when) {
    std::string stars(8 + 1000 * 8, '\0');
    put_s32(stars, last_maintenance_offset, when);
    put_s16(stars, 6, static_cast<int>(std::size(owners)));
    dir.write_file("VLStars.DAT", stars);
  }
  std::int64_t last_pass() {
    return get_s32(read_all(dir / "VLStars.DAT"), last_maintenance_offset);
  }

  // Runs -M to its end; the screen as it stood when the scores were being computed.
  std::unique_ptr<screen> run_maintenance() {
    door_session s(game_options(dir, {"-M"}));
    EXPECT_TRUE(s.wait_for_output("Calculating player and team scores...")) << s.dump();
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    return s.console().as_it_stood_after("Calculating player and team scores...");
  }

  game_dir dir;
};

TEST_F(Maintenance, SecondRunWithinTwentyHoursOnlyRecomputesTheScores) {
  const std::int64_t before = now();
  const auto first = run_maintenance();
  const std::int64_t after = now();
  EXPECT_TRUE(first->contains("***** Starting daily maintenance *****")) << first->dump();
  EXPECT_TRUE(first->contains("  Updating colonies: 100%")) << first->dump();
  const std::string colonies = read_all(dir / "VLColony.DAT");
  for (std::size_t n = 0; n < 2; ++n) {
    const std::int64_t updated = get_s32(colonies, n * colony_size + last_update_offset);
    EXPECT_GE(updated, before) << "colony " << n;
    EXPECT_LE(updated, after) << "colony " << n;
  }
  EXPECT_EQ(get_f64(colonies, 2 * colony_size + torpedoes_offset), 500.0) << "refilled";
  EXPECT_GE(last_pass(), before);
  EXPECT_LE(last_pass(), after);
  EXPECT_TRUE(std::filesystem::exists(dir / "VLPScore.DAT"));

  // The second run comes one hour and five seconds (or a little more) after the first.
  const std::int64_t first_pass = now() - 3605;
  set_last_pass(first_pass);
  std::filesystem::remove(dir / "VLPScore.DAT");
  const std::int64_t second_start = now();
  const auto second = run_maintenance();
  const std::int64_t second_end = now();
  std::vector<std::string> expected;
  for (std::int64_t s = second_start - first_pass; s <= second_end - first_pass; ++s) {
    expected.push_back("Maintenance was already executed 1 hour, 0 minutes, and " +
                       std::to_string(s - 3600) + " seconds ago.");
  }
  bool shown = false;
  bool logged = false;
  const std::string log = read_all(dir / "VOIDLNCR.ERR");
  for (const std::string& sentence : expected) {
    shown = shown || second->contains(sentence);
    logged = logged || log.find("\r\n" + sentence + "\r\n") != std::string::npos;
  }
  EXPECT_TRUE(shown) << expected.front() << "\n" << second->dump();
  EXPECT_TRUE(logged) << log;
  EXPECT_FALSE(second->contains("Starting daily maintenance")) << second->dump();
  EXPECT_EQ(read_all(dir / "VLColony.DAT"), colonies) << "no colony is touched";
  EXPECT_EQ(last_pass(), first_pass);
  EXPECT_TRUE(std::filesystem::exists(dir / "VLPScore.DAT")) << "the scores are still computed";
}

}  // namespace
}  // namespace e2e
