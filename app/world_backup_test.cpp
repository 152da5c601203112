/*
 * Runs real backups of a small world in a scratch directory and compares what lands under BACKUP/
 * with the files beside it. The fixture writes the world and points the global settings at it, so
 * the tests use bare relative names for game files. A fake clock decides the directory names,
 * which lets tests predict them to the second. Where another node matters, a child process takes
 * the lock and keeps it until its holder object leaves scope, so block scope decides what the
 * backup meets.
 */
#include "app/world_backup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "door/door.h"
#include "door/testing/session_fixture.h"
#include "door/testing/short_lock_deadline.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sound_world.h"

namespace fs = std::filesystem;

namespace {

class world_backup_test : public session_fixture {
 protected:
  // Members are constructed before this body runs, so the scratch directory is in place by the
  // time the files are written.
  world_backup_test() {
    std::snprintf(state().error_log_name, sizeof state().error_log_name, "%s", "Node.log");
    world.write();
    settings() = world.config;
    write_file("VOIDLNCR.CFG", "MAX_PLAYERS = 5\r\n");
    write_file("MESSAGES/VLMsgs.3", "an older message");
  }
  // The settings outlive the fixture, so they go back to defaults here; otherwise the next test in
  // the process would inherit this world's configuration.
  ~world_backup_test() override { settings() = game_settings{}; }

  // Directory order is unspecified, hence the sort. Names begin with date and time, so sorted
  // order is also age order. Half-made directories under their .partial- names are counted too.
  // BACKUP/ must exist, as the iterator throws without it.
  static std::vector<std::string> backups() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(backup_directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Moves on exactly 86,400,000 ms, so the date in the next name changes and its time part stays
  // 120000.
  static void next_night(scoped_fake_clock& time) {
    time.clock.advance(std::int64_t{86400} * 1000);
  }

  // Declared ahead of world so that it is constructed first and destroyed last.
  scratch_dir dir;
  world_fixture world;
};

TEST_F(world_backup_test, copies_every_world_file_and_the_message_base) {
  back_up_world();
  // An assertion that ends the test, since the next line indexes the first name.
  ASSERT_EQ(backups().size(), 1U);
  const fs::path backup = fs::path(backup_directory) / backups()[0];
  for (const char* name : {"VLIndex.DAT", "VLRoster.DAT", "VLStars.DAT", "VLPlanet.DAT",
                           "VLColony.DAT", "VLTeams.DAT", "VLAngles.DAT", "VOIDLNCR.CFG",
                           "MESSAGES/VLMsgs.idx", "MESSAGES/VLMsgs.0", "MESSAGES/VLMsgs.3"}) {
    EXPECT_EQ(read_file((backup / name).string()), read_file(name)) << name;
  }
  EXPECT_FALSE(fs::exists(backup / "VLSysop.BUL")) << "a file that is not there is skipped";
  EXPECT_FALSE(fs::exists(backup / "BACKUP"));
}

// A star list the configuration keeps outside the game directory is copied into the backup,
// never over itself.
TEST_F(world_backup_test, a_file_configured_outside_the_directory_lands_inside_the_backup) {
  // The process id in the name keeps test processes running at the same time off each other's
  // file.
  const fs::path outside =
      fs::temp_directory_path() / ("vl-stars-" + std::to_string(getpid()) + ".txt");
  write_file(outside.string(), "star list");
  std::snprintf(settings().xy_positions_file, sizeof settings().xy_positions_file, "%s",
                outside.c_str());
  back_up_world();
  settings() = game_settings{};
  ASSERT_EQ(backups().size(), 1U);
  const fs::path backup = fs::path(backup_directory) / backups()[0];
  // The bare filename is needed: joining an absolute path to backup would give the outside file
  // itself, and the check would compare it with itself.
  EXPECT_EQ(read_file((backup / outside.filename()).string()), "star list");
  EXPECT_EQ(read_file(outside.string()), "star list");
  fs::remove(outside);
}

TEST_F(world_backup_test, keeps_the_newest_seven) {
  // Nine nights give backups dated 15 to 23 January. Keeping seven drops the 15th and 16th, which
  // leaves the 17th as the oldest.
  for (int night = 0; night < 9; ++night) {
    back_up_world();
    next_night(time);
  }
  const std::vector<std::string> kept = backups();
  ASSERT_EQ(kept.size(), 7U);
  EXPECT_EQ(kept.front(), "20240117-120000");
  EXPECT_EQ(kept.back(), "20240123-120000");
}

TEST_F(world_backup_test, two_backups_in_one_second_are_both_kept) {
  // The clock does not move between the two calls, so both want the name 20240115-120000 and the
  // second gets the suffix -2.
  back_up_world();
  back_up_world();
  EXPECT_EQ(backups(), (std::vector<std::string>{"20240115-120000", "20240115-120000-2"}));
}

// While another node writes one file, no set is taken: a copy then could mix its old and new
// state with the rest.
TEST_F(world_backup_test, a_file_another_node_writes_holds_the_backup_back) {
  const short_lock_deadline deadline;
  {
    const child_holding writer([] {
      SharedFile file;
      set_shared_file_path(file, "VLColony.DAT");
      return open_shared_file(file, open_mode::update, true, false);
    });
    // Confirms that the child got the lock; without it the backup would succeed and the checks
    // below would mean nothing.
    ASSERT_EQ(writer.setup_result(), file_ok);
    back_up_world();
  }
  // Passes whether BACKUP/ was never made or is empty; the exists test comes first because
  // backups() throws on a missing directory.
  EXPECT_FALSE(fs::exists(backup_directory) && !backups().empty());
  EXPECT_NE(read_file("Node.log").find("Could not back up the world: VLColony.DAT: "),
            std::string::npos);
  // The child's lock went with the block above, so the same call now succeeds.
  back_up_world();
  EXPECT_EQ(backups().size(), 1U);
}

// While maintenance looks at the held world no node can begin a change of a world file (a
// team change writes the index and the team file one after the other, under the team file's
// lock), and once the look is over they can.
TEST_F(world_backup_test, a_look_at_the_held_world_keeps_every_writer_out_until_it_ends) {
  const short_lock_deadline deadline;
  // Each probe uses a fresh child that is gone when the call returns, so a lock it did get cannot
  // make the next probe fail.
  const auto writer_gets_in = [](const char* name) {
    const child_holding writer([name] {
      SharedFile file;
      set_shared_file_path(file, name);
      return open_shared_file(file, open_mode::update, true, false);
    });
    return writer.setup_result() == file_ok;
  };
  const char* const names[] = {"VLTeams.DAT", "VLIndex.DAT", "VLColony.DAT", "VLRoster.DAT"};
  look_at_held_world([&] {
    for (const char* name : names) EXPECT_FALSE(writer_gets_in(name)) << name;
  });
  for (const char* name : names) EXPECT_TRUE(writer_gets_in(name)) << name;
}

// Whether a half-made backup's writer is alive is told by its lock, not by a process id.
TEST_F(world_backup_test, a_half_made_backup_of_a_killed_run_is_removed_and_a_live_one_kept) {
  const std::string prefix = std::string(backup_directory) + "/.partial-";
  fs::create_directories(backup_directory);
  // A leftover directory that nobody holds a lock on; the number in its name must not save it.
  const std::string earlier_version = prefix + "999999999";
  fs::create_directories(earlier_version);
  const int killed = exit_code_of_child([&] {
    held_work_directory work;
    return work.make(prefix.c_str()) ? 0 : 1;
  });
  ASSERT_EQ(killed, 0);
  char live[256] = "";
  // The child's memory is its own, so the name of its directory comes back through a pipe.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const child_holding writer([&] {
    static held_work_directory work;  // held on while the child waits
    if (!work.make(prefix.c_str())) return 1;
    [[maybe_unused]] const auto sent = write(ready[1], work.path(), std::strlen(work.path()));
    return 0;
  });
  ASSERT_EQ(writer.setup_result(), 0);
  // Reads at most 255 bytes into the zeroed buffer, so the name stays terminated.
  ASSERT_GT(read(ready[0], live, sizeof live - 1), 0);
  back_up_world();
  EXPECT_FALSE(fs::exists(earlier_version));
  EXPECT_TRUE(fs::exists(live));
  // backups() counts the live .partial- directory as well; a leftover from the child that exited
  // would make three.
  EXPECT_EQ(backups().size(), 2U) << "the new backup and the live writer's half-made one";
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
