// The sysop's nightly -M run: twice, where the first brings every colony up to date and the
// second finds the first too recent and only rewrites the score files; on a damaged world,
// which it leaves alone and backs up never; beside another run; and on a full backup disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/file_bytes.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"
#include "tests/support/full_disk.h"

namespace e2e {
namespace {

// Sizes and offsets are in bytes. Record n of a file starts at n times its record size, so the
// torpedoes of colony 2 are at 2 * 456 + 160 = 1072.
constexpr std::size_t colony_size = 456;
constexpr std::size_t system_size = 378;
// Counted from byte 2 of a system record: the colony number of star 1's planet 0 is at 378 + 2 +
// 45 = 425.
constexpr std::size_t planet_colony_offset = 45;
// In the stars file's 8-byte header: four bytes at 2 for the time, then the colony count at 6.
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
      // The link is stored from both sides: n goes into planet 0 of system n, and again into the
      // colony record.
      put_s16(systems, n * system_size + 2 + planet_colony_offset, static_cast<int>(n));
      put_s16(colonies, n * colony_size, owners[n]);
      put_s16(colonies, n * colony_size + 2, static_cast<int>(n));
      put_s16(colonies, n * colony_size + 6, static_cast<int>(n));
      put_s32(colonies, n * colony_size + last_update_offset, now() - 86400);
    }
    dir.write_file("VLPlanet.DAT", systems);
    dir.write_file("VLColony.DAT", colonies);
    // 72000 seconds are twenty hours; one minute more makes the first run due.
    set_last_pass(now() - 72000 - 60);
  }

  // Replaces the whole file, so all 1000 star records become zero and only the time and the colony
  // count are set.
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
    // The snapshot is looked up only after the exit, and is returned as an object of its own
    // because the session ends with this method.
    door_session s(game_options(dir, {"-M"}));
    EXPECT_TRUE(s.wait_for_output("Calculating player and team scores...")) << s.dump();
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    return s.console().as_it_stood_after("Calculating player and team scores...");
  }

  game_dir dir;
};

TEST_F(Maintenance, SecondRunWithinTwentyHoursOnlyRecomputesTheScores) {
  // The clock is read on both sides of the run, so a stored time can be checked as a range without
  // knowing the exact second.
  const std::int64_t before = now();
  const auto first = run_maintenance();
  const std::int64_t after = now();
  EXPECT_TRUE(first->contains("***** Starting daily maintenance *****")) << first->dump();
  EXPECT_TRUE(first->contains("  Updating colonies: 100%")) << first->dump();
  const std::string colonies = read_all(dir / "VLColony.DAT");
  // Only the two independent colonies are checked by time; the Imperial one, index 2, is checked
  // by its torpedoes, which the constructor left at zero.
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
  // With the file gone, finding it afterwards proves that the second run wrote it.
  std::filesystem::remove(dir / "VLPScore.DAT");
  const std::int64_t second_start = now();
  const auto second = run_maintenance();
  const std::int64_t second_end = now();
  // One sentence for each whole second in which the program may have read the clock: elapsed times
  // of 3605 to 3607 give 5, 6 and 7 seconds.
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
    // The line breaks on both sides make sure the sentence stands alone on its line in the log.
    logged = logged || log.find("\r\n" + sentence + "\r\n") != std::string::npos;
  }
  EXPECT_TRUE(shown) << expected.front() << "\n" << second->dump();
  EXPECT_TRUE(logged) << log;
  EXPECT_FALSE(second->contains("Starting daily maintenance")) << second->dump();
  EXPECT_EQ(read_all(dir / "VLColony.DAT"), colonies) << "no colony is touched";
  EXPECT_EQ(last_pass(), first_pass);
  EXPECT_TRUE(std::filesystem::exists(dir / "VLPScore.DAT")) << "the scores are still computed";
}

namespace fs = std::filesystem;

// Sorted because directory_iterator promises no order and the tests compare whole lists.
std::vector<std::string> backups_in(const game_dir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir / "BACKUP")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string noise(std::size_t size) {
  std::mt19937 dice(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(dice());
  return bytes;
}

// A played world with one independent colony, and one good backup of it.
class DamagedWorld : public ::testing::Test {
 protected:
  DamagedWorld() {
    write_small_world(dir);
    std::string stars = read_all(dir / "VLStars.DAT");
    put_s16(stars, 6, 1);
    dir.write_file("VLStars.DAT", stars);
    std::string systems = read_all(dir / "VLPlanet.DAT");
    put_s16(systems, 2 + planet_colony_offset, 0);
    dir.write_file("VLPlanet.DAT", systems);
    std::string colony(colony_size, '\0');
    put_s16(colony, 0, -2);
    dir.write_file("VLColony.DAT", colony);
    // Registering comes before the maintenance run so that the backup holds a captain too.
    EXPECT_TRUE(register_and_leave(dir, "Rhea Tarn", "Rhea", "Kestrel"));
    door_session s(game_options(dir, {"-M"}));
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    good = backups_in(dir);
    EXPECT_EQ(good.size(), 1U);
  }

  // The world as the good backup holds it, back in the game directory.
  void restore() {
    // Copies only regular files over the present ones; files that the backup lacks are left as
    // they are.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "BACKUP" / good[0])) {
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), dir / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
      }
    }
  }

  std::string log() const { return read_bytes(dir, "VOIDLNCR.ERR"); }

  game_dir dir;
  std::vector<std::string> good;
};

TEST_F(DamagedWorld, SevenDamagedNightsKeepSevenGoodBackups) {
  // Six older good backups, as six nights before would have left them.
  for (int night = 1; night <= 6; ++night) {
    // Names 20000101 to 20000106, which with the fixture's own backup makes seven.
    fs::copy(dir / "BACKUP" / good[0], dir / "BACKUP" / ("2000010" + std::to_string(night)),
             fs::copy_options::recursive);
  }
  const std::vector<std::string> kept = backups_in(dir);
  // file is the name the log must report, damage what happens to it before the run. The cases
  // empty, remove, overwrite or resize a file; 378001 bytes is one more than 1000 records of 378.
  const struct {
    const char* file;
    std::function<void(const game_dir&)> damage;
  } nights[] = {
      {"VLRoster.DAT", [](const game_dir& d) { d.write_file("VLRoster.DAT", ""); }},
      {"VLColony.DAT", [](const game_dir& d) { fs::remove(d / "VLColony.DAT"); }},
      {"VLIndex.DAT", [](const game_dir& d) { fs::remove(d / "VLIndex.DAT"); }},
      {"VLPlanet.DAT", [](const game_dir& d) { fs::remove(d / "VLPlanet.DAT"); }},
      {"VLColony.DAT",
       [](const game_dir& d) {
         // Same length as before, so only the contents can give the damage away.
         d.write_file("VLColony.DAT", noise(fs::file_size(d / "VLColony.DAT")));
       }},
      {"VLPlanet.DAT", [](const game_dir& d) { fs::resize_file(d / "VLPlanet.DAT", 378001); }},
      {"VLRoster.DAT",
       [](const game_dir& d) {
         std::string roster = read_bytes(d, "VLRoster.DAT");
         roster.replace(0, 3833, noise(3833));
         d.write_file("VLRoster.DAT", roster);
       }},
  };
  for (const auto& night : nights) {
    restore();
    night.damage(dir);
    // Remembered so that a removed file is expected to stay missing and a changed one to keep its
    // damaged bytes.
    const bool present = fs::exists(dir / night.file);
    const std::string before = present ? read_bytes(dir, night.file) : "";
    door_session s(driven_game_options(dir, {"-M"}));
    EXPECT_EQ(wait_exit_past_pauses(s), 1) << night.file << "\n" << s.dump();
    EXPECT_NE(log().find(std::string("The world check found '") + night.file + "' damaged"),
              std::string::npos)
        << night.file << "\n"
        << log();
    // The list must be the same: no backup of a damaged world added, and no good one dropped to
    // make room.
    EXPECT_EQ(backups_in(dir), kept) << night.file;
    EXPECT_EQ(fs::exists(dir / night.file), present) << night.file;
    if (present) {
      EXPECT_EQ(read_bytes(dir, night.file), before) << night.file << " rewritten";
    }
  }
  for (const std::string& name : kept) {
    // Equal names do not prove intact contents, so -C is run on each backup and must exit with 0.
    spawn_options check = game_options(dir, {"-C", "BACKUP/" + name});
    check.stdio = stdio_kind::pipes;
    door_session c(check);
    EXPECT_EQ(c.wait_exit(), 0) << name << "\n" << c.raw();
  }
}

// What the test holds stands for a run that is still going.
TEST_F(DamagedWorld, ASecondRunBesideARunningOneLeavesEverythingAlone) {
  const int fd = open((dir / "VLMaint.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // The braces zero the struct, which open file description locks need: l_pid must be 0.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  // The lock belongs to this open file description, not to the process, and conflicts with a lock
  // taken through another opening of the file.
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  const std::string stars = read_bytes(dir, "VLStars.DAT");
  const std::string roster = read_bytes(dir, "VLRoster.DAT");
  door_session s(game_options(dir, {"-M"}));
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  EXPECT_NE(s.raw().find("Maintenance is already running"), std::string::npos) << s.raw();
  close(fd);
  EXPECT_EQ(read_bytes(dir, "VLStars.DAT"), stars) << "the last pass's time is left alone";
  EXPECT_EQ(read_bytes(dir, "VLRoster.DAT"), roster);
  EXPECT_EQ(backups_in(dir), good);
}

// The backups live on their own small disk, which is full.
TEST_F(DamagedWorld, ABackupThatCannotBeWrittenWholeIsRemovedAndFailsTheRun) {
  // Read before and after the disk is set up: the first path leads back to the game, the second is
  // the disk's directory.
  const fs::path game = fs::current_path();
  full_disk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no private mounts here";
  const fs::path backups = fs::current_path();
  fs::current_path(game);
  fs::remove_all(dir / "BACKUP");
  // The link sends whatever the program writes below BACKUP to the full disk, while its log and
  // world files stay on the ordinary one.
  fs::create_directory_symlink(backups, dir / "BACKUP");
  fs::current_path(backups);
  disk.fill();
  fs::current_path(game);
  const std::string stars = read_bytes(dir, "VLStars.DAT");
  door_session s(driven_game_options(dir, {"-M"}));
  EXPECT_EQ(wait_exit_past_pauses(s), 1) << s.dump();
  EXPECT_NE(log().find("Could not back up the world"), std::string::npos) << log();
  EXPECT_NE(log().find("Maintenance stopped: the world could not be backed up"), std::string::npos)
      << log();
  // The filler is what takes up the disk; a partial backup would show as a second name.
  EXPECT_EQ(backups_in(dir), (std::vector<std::string>{"filler"})) << "no half-made backup left";
  EXPECT_EQ(read_bytes(dir, "VLStars.DAT"), stars) << "no colony pass";
  // The disk object is destroyed when the body ends, with its own directory current again.
  fs::current_path(backups);
}

}  // namespace
}  // namespace e2e
