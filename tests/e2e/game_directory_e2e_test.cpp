// What the game makes in its directory gives nothing to other users, and a game directory on a
// network or FUSE file system is named in the log at a start and by the world check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::set<fs::path> entries_of(const fs::path& dir) {
  std::set<fs::path> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    found.insert(entry.path());
  }
  return found;
}

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::optional<int> run_to_end(std::vector<std::string> argv, const fs::path& cwd) {
  spawn_options options;
  options.argv = std::move(argv);
  options.cwd = cwd;
  options.stdio = stdio_kind::pipes;
  door_session s(options);
  return s.wait_exit();
}

// dir mounted through FUSE on a new empty directory for as long as this lives.
class fuse_mount {
 public:
  explicit fuse_mount(const fs::path& dir)
      : mount_point_(fs::temp_directory_path() / ("vl_fuse_" + std::to_string(getpid()))) {
    fs::create_directories(mount_point_);
    mounted_ = run_to_end({"/usr/bin/bindfs", dir.string(), mount_point_.string()},
                          fs::current_path()) == 0;
  }
  ~fuse_mount() {
    if (mounted_) run_to_end({"/bin/fusermount", "-u", mount_point_.string()}, fs::current_path());
    std::error_code ignored;
    fs::remove(mount_point_, ignored);
  }
  const fs::path& path() const { return mount_point_; }
  fuse_mount(const fuse_mount&) = delete;
  fuse_mount& operator=(const fuse_mount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path mount_point_;
  bool mounted_ = false;
};

// The sysop's umask lets the group write, as a BBS that runs its doors under a group of its own
// wants it; other users get nothing all the same.
TEST(GameDirectory, WhatTheGameMakesGivesNothingToOtherUsers) {
  const mode_t saved = umask(002);
  game_dir dir;
  const std::set<fs::path> shipped = entries_of(dir.path());
  const bool played = register_and_leave(dir, "Jim Kirk", "jim kirk", "enterprise");
  door_session maintenance(game_options(dir, {"-M"}));
  const std::optional<int> maintained = maintenance.wait_exit();
  umask(saved);
  ASSERT_TRUE(played);
  ASSERT_EQ(maintained, 0) << maintenance.dump();
  std::set<std::string> made;
  for (const fs::path& path : entries_of(dir.path())) {
    if (shipped.count(path) != 0) continue;
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::is_regular_file(status) && !fs::is_directory(status)) continue;
    made.insert(path.filename().string());
    const auto expected = fs::is_directory(status) ? fs::perms(0770) : fs::perms(0660);
    EXPECT_EQ(status.permissions() & fs::perms::all, expected) << path;
  }
  for (const char* name : {"VLRoster.DAT", "VLIndex.DAT", "VLColony.DAT", "BACKUP"}) {
    EXPECT_EQ(made.count(name), 1U) << name << " was made by the game";
  }
}

// A FUSE mount of another directory stands in for any network file system.
TEST(GameDirectory, ANetworkFileSystemIsNamedAtStartAndByTheCheck) {
  if (geteuid() != 0 || access("/usr/bin/bindfs", X_OK) != 0) {
    GTEST_SKIP() << "mounting through FUSE needs root and bindfs";
  }
  game_dir dir;
  {
    const fuse_mount mount(dir.path());
    ASSERT_TRUE(mount.mounted());
    const std::string warning = "Warning: the game directory is on a FUSE file system.";
    spawn_options start = game_options(dir, {"-R"});
    start.cwd = mount.path();
    door_session started(start);
    EXPECT_EQ(started.wait_exit(), 0) << started.dump();
    spawn_options check = game_options(dir, {"-C"});
    check.cwd = mount.path();
    check.stdio = stdio_kind::pipes;
    door_session checked(check);
    checked.wait_exit();
    EXPECT_NE(checked.raw().find(warning), std::string::npos) << checked.raw();
    const std::string log = text_of(dir / "VOIDLNCR.ERR");
    EXPECT_NE(log.find(warning), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace e2e
