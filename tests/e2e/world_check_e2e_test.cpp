// The sysop's world check (-C) on a played world and on the nightly backup of it, then on a
// damaged copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Every file under root with its size and time of last change.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // A rewrite with the same bytes still changes the time, so it shows up as a difference.
    // Directories get a fixed mark, since only their presence is compared.
    files[name] = entry.is_regular_file()
                      ? std::to_string(entry.file_size()) + "@" +
                            std::to_string(entry.last_write_time().time_since_epoch().count())
                      : "dir";
  }
  return files;
}

// The result of one finished run; a status of -1 means that no exit status was obtained.
struct check_run {
  int status = -1;
  std::string output;
};

// Runs the program over pipes and collects its output only after waiting for the exit. A missing
// status becomes -1, which matches neither the 0 nor the 1 that the test expects.
check_run run_check(const game_dir& dir, std::vector<std::string> args) {
  spawn_options options = game_options(dir, std::move(args));
  options.stdio = stdio_kind::pipes;
  door_session s(options);
  const std::optional<int> status = s.wait_exit();
  return {status.value_or(-1), s.raw()};
}

// Gives the path relative to the game directory, fit both for the -C argument and for reaching
// files under dir. It is empty when BACKUP holds nothing; a second entry fails the test.
std::string only_backup(const game_dir& dir) {
  std::string found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir / "BACKUP")) {
    EXPECT_TRUE(found.empty()) << "more than one backup";
    found = "BACKUP/" + entry.path().filename().string();
  }
  return found;
}

TEST(WorldCheck, APlayedWorldAndItsBackupAreSoundAndDamageIsFound) {
  game_dir dir;
  {
    // Each session sits in its own block so that it is gone before the next program run uses the
    // same files.
    door_session init(game_options(dir, {"-I"}));
    ASSERT_EQ(init.wait_exit(), 0) << init.dump();
  }
  ASSERT_TRUE(register_and_leave(dir, "Rhea Tarn", "Rhea", "Dawnrunner"));
  {
    door_session nightly(game_options(dir, {"-M"}));
    ASSERT_EQ(nightly.wait_exit(), 0) << nightly.dump();
  }
  const auto before = snapshot(dir.path());
  const check_run game = run_check(dir, {"-C"});
  EXPECT_EQ(game.status, 0) << game.output;
  EXPECT_NE(game.output.find("The world is sound."), std::string::npos) << game.output;
  EXPECT_EQ(snapshot(dir.path()), before) << "the check changes nothing";

  const std::string backup = only_backup(dir);
  const check_run copy = run_check(dir, {"-C", backup});
  EXPECT_EQ(copy.status, 0) << copy.output;
  EXPECT_NE(copy.output.find("The world is sound."), std::string::npos) << copy.output;

  // Only the backup is cut short, so the status of 1 also shows that -C examines the directory it
  // is given and not the game's own.
  fs::resize_file(dir / backup / "VLPlanet.DAT", 1000);
  const check_run damaged = run_check(dir, {"-C", backup});
  EXPECT_EQ(damaged.status, 1) << damaged.output;
  EXPECT_NE(damaged.output.find("VLPlanet.DAT:\n  is 1000 bytes long where 378000 are expected"),
            std::string::npos)
      << damaged.output;
}

}  // namespace
}  // namespace e2e
