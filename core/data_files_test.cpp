/*
 * Exercises the loads and stores of the game files against real files on disk, checking both the
 * error messages and the bytes written. The tests share one pattern: put a state into game() or a
 * file, call a try_ form, then compare its message, the file's size or bytes, and what a fresh
 * load brings back. Because game() and settings() are process-wide, a fixture resets them around
 * each test. Other nodes are played by forked processes, by a writer that holds a file, or by an
 * update made between a load and a store.
 */
#include "core/data_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/fake_clock.h"
#include "door/testing/short_lock_deadline.h"
#include "tests/support/full_disk.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Members are constructed before the constructor body runs and destroyed after the destructor
// body, so the scratch directory and the fake clock are in place during both resets.
class data_files_test : public ::testing::Test {
 protected:
  data_files_test() {
    game() = game_state{};
    // The sizes expected below follow from five slots: the index is 4 + 74 * 5 = 374 bytes and the
    // roster 3833 * 5 = 19165.
    settings().max_players = 5;
  }
  ~data_files_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }
  // An empty result means success, as failed() looks only at the first character. Returning a
  // std::string makes EXPECT_EQ compare the text; two char pointers would be compared by address.
  static std::string message_of(const file_failure& failure) { return failure.message; }

  scratch_dir dir;
  scoped_fake_clock time{8, 0, 0};
};

TEST_F(data_files_test, FirstIndexLoadCreatesEmptyRosterFiles) {
  // Slot 2 holds leftovers in memory before any file exists, to show which of them survive the
  // creation of an empty roster.
  game().index[2].team = 7;
  std::strcpy(game().index[2].user_name, "OLD NAME");
  ASSERT_EQ(message_of(try_load_index()), "");
  EXPECT_EQ(fs::file_size("VLIndex.DAT"), 4U + 74U * 5);
  EXPECT_EQ(read_file("VLRoster.DAT"), std::string(3833U * 5, '\0'));
  // The load stamped the creation time itself, and the fake clock makes that stamp predictable.
  EXPECT_EQ(game().roster_created_time, static_cast<std::int32_t>(time.clock.wall_time()));
  for (int slot = 0; slot < 5; ++slot) EXPECT_STREQ(game().index[slot].user_name, "");
  EXPECT_EQ(game().index[2].team, 7) << "only the names of a slot are cleared";
}

// A node that dies between the two files leaves the index missing, so the next node makes
// both again; the other way round no pilot could ever register.
TEST_F(data_files_test, RosterFilesAreMadeTheIndexLast) {
  // A directory under the index's name makes creating that file fail. The roster is still found
  // complete afterwards, which proves that it was written first.
  fs::create_directory("VLIndex.DAT");
  EXPECT_EQ(message_of(try_create_roster()), "Could not create 'VLIndex.DAT': Unknown file error");
  EXPECT_EQ(read_file("VLRoster.DAT"), std::string(3833U * 5, '\0'));
}

// Builds the star file slowly and notes every build, as a galaxy generation would.
void slow_counted_build() {
  // Appending leaves one line for each build, whichever process ran it, so the file counts builds
  // across all the nodes.
  std::ofstream("builds.txt", std::ios::app) << "built\n";
  // The pause keeps the first build running long enough for the other nodes to arrive and find the
  // file still missing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game().colony_count = 0;
  // An abort ends the child by a signal, so WIFEXITED is false in the parent and the test fails
  // there.
  if (try_store_stars().failed()) std::abort();
}

// Nodes that start together all find the world missing; one of them builds it, the others
// wait and load what it built.
TEST_F(data_files_test, AMissingFileIsBuiltOnceForAllNodesThatFindItMissing) {
  std::vector<pid_t> nodes;
  for (int node = 0; node < 6; ++node) {
    const pid_t pid = fork();
    if (pid == 0) {
      game().build_galaxy = slow_counted_build;
      // _exit leaves the child without running destructors or the rest of the test program, which
      // belong to the parent. The exit status is the only result handed back.
      _exit(try_load_stars().failed() ? 1 : 0);
    }
    nodes.push_back(pid);
  }
  for (const pid_t pid : nodes) {
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(read_file("builds.txt"), "built\n");
}

TEST_F(data_files_test, IndexShorterThanMaxPlayersCannotBeRead) {
  ASSERT_EQ(message_of(try_load_index()), "");
  // Six slots need 4 + 74 * 6 = 448 bytes and the file has 374, so raising the player limit over
  // an existing index fails the load instead of leaving the last slot unfilled.
  settings().max_players = 6;
  EXPECT_EQ(message_of(try_load_index()), "Could not read 'VLIndex.DAT'.");
}

TEST_F(data_files_test, IndexAndRosterRoundTrip) {
  ASSERT_EQ(message_of(try_load_index()), "");
  std::strcpy(game().index[4].captain_name, "Zed");
  game().index[4].team = 20;
  ASSERT_EQ(message_of(try_store_index()), "");
  game().current_slot = 3;
  std::strcpy(game().roster.user_name, "JOHN SMITH");
  game().roster.in_use = 1;
  game().roster.ship.hull_points = 300;
  game().roster.ship.credits = 12.5;
  ASSERT_EQ(message_of(try_store_roster()), "");
  // The encoded bytes are kept so that the whole record can be compared after the reload, not just
  // the fields set above.
  const record_bytes<roster_record> stored = encode(game().roster);

  // Clearing memory means that what is checked below can only have come from disk. The slot has to
  // be set again, since load_roster reads the current slot's record.
  game() = game_state{};
  game().current_slot = 3;
  ASSERT_EQ(message_of(try_load_index()), "");
  ASSERT_EQ(message_of(try_load_roster()), "");
  EXPECT_STREQ(game().index[4].captain_name, "Zed");
  EXPECT_EQ(game().index[4].team, 20);
  EXPECT_EQ(encode(game().roster), stored);
  EXPECT_EQ(fs::file_size("VLRoster.DAT"), 3833U * 5);
  // Record 3 starts at 3833 * 3 = 11499, and the user name is its first field.
  EXPECT_EQ(read_file("VLRoster.DAT").substr(3833U * 3, 10), "JOHN SMITH");
}

// Another node changes the record while this node holds it in memory: its store keeps the
// colony taken out and the credits paid in elsewhere, and its own fields.
TEST_F(data_files_test, StoreOfAHeldRecordKeepsWhatOtherNodesChanged) {
  ASSERT_EQ(message_of(try_load_index()), "");
  game().current_slot = 1;
  game().roster.colonies = {4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  game().roster.bank_credits = 1000.0;
  ASSERT_EQ(message_of(try_store_roster()), "");
  // This load fixes the state that the later store measures this node's own changes against:
  // colony 5 in place, 1000 credits, no kills.
  ASSERT_EQ(message_of(try_load_roster()), "");

  // Stands in for another node: it changes slot 1 on disk only, leaving 1250 credits there while
  // memory still has 1000.
  ASSERT_EQ(message_of(try_update_roster(1,
                                         [](roster_record& r) {
                                           r.colonies[1] = no_colony;
                                           r.bank_credits += 250.0;
                                           r.kills = 99;
                                         })),
            "");
  EXPECT_EQ(game().roster.colonies[1], 5) << "an update leaves the record in memory alone";
  game().roster.kills = 3;
  game().roster.bank_credits -= 100.0;
  ASSERT_EQ(message_of(try_store_roster()), "");
  EXPECT_EQ(game().roster.colonies[1], no_colony);
  // The credits are merged as a difference: this node took 1000 to 900, so 100 comes off the 1250
  // on disk and 1150 remains. Kills, set on both sides, keep this node's 3 and not the 99.
  EXPECT_DOUBLE_EQ(game().roster.bank_credits, 1150.0);

  // The store left the merged record in memory. Reading it back must give the same bytes, or
  // memory and disk would have drifted apart.
  const roster_record merged = game().roster;
  ASSERT_EQ(message_of(try_load_roster()), "");
  EXPECT_EQ(encode(game().roster), encode(merged));
  EXPECT_EQ(game().roster.colonies[0], 4);
  EXPECT_EQ(game().roster.kills, 3);
}

TEST_F(data_files_test, RecordFilesNameTheirFailures) {
  // Two colony records and three system records make 1 and 2 the last valid numbers. One past the
  // end fails in the read, while a negative number already fails in the positioning, so the
  // messages differ.
  write_file("VLColony.DAT", std::string(456U * 2, '\0'));
  write_file("VLPlanet.DAT", std::string(378U * 3, '\0'));
  game().current_slot = 1;
  // The captureless lambdas drop the number so that operations without one fit the same function
  // pointer type. The test sets no builders, so missing angles and stars are reported as not
  // found, while missing teams are simply created.
  const struct {
    file_failure (*operation)(int);
    int number;
    const char* message;
  } cases[] = {
      {try_load_colony, 1, ""},
      {try_load_colony, 2, "Could not read 'VLColony.DAT'."},
      {try_load_colony, -1, "Could not position within 'VLColony.DAT'."},
      {try_store_colony, -1, "Could not position within 'VLColony.DAT'."},
      {try_load_system, 2, ""},
      {try_load_system, 3, "Could not read 'VLPlanet.DAT'."},
      {try_load_system, -2,
       "load_system(): Could not position to record -2 within 'VLPlanet.DAT'."},
      {try_store_system, -2,
       "store_system(): Could not position to record -2 within 'VLPlanet.DAT'."},
      {[](int) { return try_load_roster(); }, 0, "Could not open 'VLRoster.DAT': File not found"},
      {[](int) { return try_store_roster(); }, 0, "Could not open 'VLRoster.DAT': File not found"},
      {[](int) { return try_load_angles(); }, 0, "Could not open 'VLAngles.DAT': File not found"},
      {[](int) { return try_load_stars(); }, 0, "Could not open 'VLStars.DAT': File not found"},
      {[](int) { return try_load_teams(); }, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(message_of(c.operation(c.number)), c.message);
  fs::remove("VLColony.DAT");
  fs::remove("VLPlanet.DAT");
  EXPECT_EQ(message_of(try_store_colony(0)), "Error opening 'VLColony.DAT': File not found");
  EXPECT_EQ(message_of(try_load_system(0)), "Error opening 'VLPlanet.DAT': File not found");
}

TEST_F(data_files_test, ColonyAndSystemLandAtTheirRecordNumbers) {
  write_file("VLColony.DAT", std::string(456U * 3, '\0'));
  write_file("VLPlanet.DAT", std::string(378U * 3, '\0'));
  std::strcpy(game().colony.name, "Arconis");
  game().colony.colonists = 7e9;
  ASSERT_EQ(message_of(try_store_colony(2)), "");
  game().system.number = 1;
  game().system.planets[7].colony = 42;
  ASSERT_EQ(message_of(try_store_system(1)), "");
  game() = game_state{};
  ASSERT_EQ(message_of(try_load_colony(2)), "");
  ASSERT_EQ(message_of(try_load_system(1)), "");
  EXPECT_STREQ(game().colony.name, "Arconis");
  EXPECT_EQ(game().colony.colonists, 7e9);
  EXPECT_EQ(game().system.planets[7].colony, 42);
  const std::string colonies = read_file("VLColony.DAT");
  EXPECT_EQ(colonies.size(), 456U * 3);
  // Record 2 starts at 456 * 2 = 912 and the name lies 28 bytes in, at 940. The explicit length 8
  // includes the terminating zero in the comparison.
  EXPECT_EQ(colonies.substr(456U * 2 + 28, 8), std::string("Arconis\0", 8));
  // A system record is a 2-byte number and eight planets of 47 bytes, 378 in all. The colony
  // number takes a planet's last two bytes, and 42 fits in the low one, which comes first.
  EXPECT_EQ(read_file("VLPlanet.DAT")[378 + 2 + 47 * 7 + 45], 42);
}

TEST_F(data_files_test, MissingTeamsFileGetsTwentyEmptyTeams) {
  // A name left in memory must not find its way into the new file or survive the load.
  std::strcpy(game().teams[3].name, "Old");
  ASSERT_EQ(message_of(try_load_teams()), "");
  // Twenty records of 1225 bytes.
  EXPECT_EQ(fs::file_size("VLTeams.DAT"), 24500U);
  for (const team_record& team : game().teams) {
    EXPECT_STREQ(team.name, "");
    EXPECT_STREQ(team.flag, "");
    for (const std::int16_t member : team.members) ASSERT_EQ(member, empty_member);
    for (const std::uint8_t flag : team.explored) ASSERT_EQ(flag, 0);
  }
}

void build_test_angles() {
  game().angles.sine[90] = 99;
  game().angles.arcsine[2000] = 157;
  store_angles();
  // Wiping the tables after the store proves that the load reads the file once the builder
  // returns, and does not rely on what the builder left in memory.
  game().angles = angle_tables{};
}

void build_test_galaxy() {
  game_state& g = game();
  g.galaxy_year = 124;
  g.last_maintenance_time = 1700000000;
  g.colony_count = 1234;
  g.stars[999] = {99950, 50};
  store_stars();
  // The stored values are cleared from memory for the same reason as in build_test_angles.
  g.galaxy_year = 0;
  g.colony_count = 0;
  g.stars[999] = {};
}

TEST_F(data_files_test, MissingAnglesAndStarsAreBuiltThenLoaded) {
  game().build_angles = build_test_angles;
  game().build_galaxy = build_test_galaxy;
  ASSERT_EQ(message_of(try_load_angles()), "");
  ASSERT_EQ(message_of(try_load_stars()), "");
  EXPECT_EQ(fs::file_size("VLAngles.DAT"), 10884U);
  EXPECT_EQ(game().angles.sine[90], 99);
  EXPECT_EQ(game().angles.arcsine[2000], 157);
  // The header is little-endian: 7c 00 is the year 124, 00 f1 53 65 is 0x6553f100 or 1700000000,
  // and d2 04 is 0x04d2 or 1234. A thousand stars of 8 bytes follow, 8008 bytes in all.
  EXPECT_EQ(read_file("VLStars.DAT").substr(0, 8),
            std::string("\x7c\x00\x00\xf1\x53\x65\xd2\x04", 8));
  EXPECT_EQ(fs::file_size("VLStars.DAT"), 8008U);
  EXPECT_EQ(game().galaxy_year, 124);
  EXPECT_EQ(game().last_maintenance_time, 1700000000);
  EXPECT_EQ(game().colony_count, 1234);
  EXPECT_EQ(game().stars[999].x, 99950);

  // One byte short cuts into the last star, and the load must refuse the file as a whole.
  write_file("VLStars.DAT", read_file("VLStars.DAT").substr(0, 8007));
  EXPECT_EQ(message_of(try_load_stars()), "Could not read 'VLStars.DAT'.");
}

// A world file that is gone while files a start builds after it are there was lost, not left
// unbuilt: building it again would throw away what players did. A start that died before the
// later files is redone.
TEST_F(data_files_test, AWorldFileLostBesideTheRestIsReportedNotRebuilt) {
  game().build_angles = build_test_angles;
  game().build_galaxy = build_test_galaxy;
  const auto lost = [](const char* name) {
    return std::string("'") + name +
           "' is missing while the rest of the world is there: restore it, or start a new game "
           "with -I.";
  };
  // The loads run in the order of a start, so each file is created while those after it are still
  // absent.
  ASSERT_EQ(message_of(try_load_angles()), "");
  ASSERT_EQ(message_of(try_load_stars()), "");
  ASSERT_EQ(message_of(try_load_teams()), "");
  ASSERT_EQ(message_of(try_load_index()), "");

  fs::remove("VLIndex.DAT");
  EXPECT_EQ(message_of(try_load_index()), "") << "a roster of nobody is made again";
  // One named pilot on disk turns the missing index from something to recreate into a loss, as
  // recreating it would also write the roster afresh.
  game().current_slot = 2;
  std::strcpy(game().roster.user_name, "PILOT");
  ASSERT_EQ(message_of(try_store_roster()), "");
  const std::string roster = read_file("VLRoster.DAT");
  fs::remove("VLIndex.DAT");
  EXPECT_EQ(message_of(try_load_index()), lost("VLIndex.DAT"));
  EXPECT_FALSE(fs::exists("VLIndex.DAT"));
  EXPECT_TRUE(read_file("VLRoster.DAT") == roster);

  fs::remove("VLStars.DAT");
  EXPECT_EQ(message_of(try_load_stars()), lost("VLStars.DAT"));
  EXPECT_FALSE(fs::exists("VLStars.DAT"));
  fs::remove("VLTeams.DAT");
  EXPECT_EQ(message_of(try_load_teams()), "") << "teams nobody is on are made again";
  fs::remove("VLTeams.DAT");
  // Putting a pilot on team 4 in the stored index is what makes the missing team file count as
  // lost; just before, with no such entry, it was made again.
  std::strcpy(game().index[2].user_name, "PILOT");
  game().index[2].team = 4;
  ASSERT_EQ(message_of(try_store_index()), "");
  EXPECT_EQ(message_of(try_load_teams()), lost("VLTeams.DAT"));
  // With roster and index both gone the world looks like an unfinished start. Slot 2 still has its
  // team in game().index, yet that alone does not stop the teams from being made.
  fs::remove("VLRoster.DAT");
  fs::remove("VLIndex.DAT");
  EXPECT_EQ(message_of(try_load_stars()), "") << "a start that died after the galaxy files";
  EXPECT_EQ(message_of(try_load_teams()), "");
  fs::remove("VLAngles.DAT");
  EXPECT_EQ(message_of(try_load_angles()), "") << "computed tables are computed again";
}

TEST_F(data_files_test, WholeFileStoresReportAnotherWriter) {
  const struct {
    const char* file;
    file_failure (*store)();
    const char* message;
  } cases[] = {
      {"VLIndex.DAT", try_store_index, "Could not create 'VLIndex.DAT': File is locked"},
      {"VLTeams.DAT", try_store_teams, "Could not create 'VLTeams.DAT': File is locked"},
      {"VLStars.DAT", try_store_stars, "Could not open 'VLStars.DAT': File is locked"},
      {"VLAngles.DAT", try_store_angles, "Could not create 'VLAngles.DAT': File is locked"},
  };
  const short_lock_deadline deadline;
  for (const auto& c : cases) {
    write_file(c.file, "old");
    // The writer lives until the end of the loop body, so it still holds the file during the store
    // and during the comparison after it.
    child_holding writer([&] {
      SharedFile file;
      set_shared_file_path(file, c.file);
      return open_shared_file(file, open_mode::update, true, false);
    });
    // If the writer could not open the file, the store would meet no one, and its result would say
    // nothing about locking.
    ASSERT_EQ(writer.setup_result(), 0);
    EXPECT_EQ(message_of(c.store()), c.message);
    EXPECT_EQ(read_file(c.file), "old");
  }
}

// Bytes that cannot be what the file holds are reported with the file's name, not taken for
// a full roster or an empty galaxy.
TEST_F(data_files_test, DamagedFilesAreReportedByName) {
  ASSERT_EQ(message_of(try_load_index()), "");
  const std::string index = read_file("VLIndex.DAT");
  const std::string index_damage =
      "The file 'VLIndex.DAT' is damaged: its entries are not index entries.";
  // Patches a copy of the good index, so each case has exactly one fault. An entry has its user
  // name at 0, its ship name at 58 and its team at 72.
  const auto with_bytes = [&index](std::size_t at, const std::string& bytes) {
    std::string changed = index;
    changed.replace(at, bytes.size(), bytes);
    return changed;
  };
  const struct {
    const char* what;
    std::string bytes;
  } indexes[] = {
      {"a user name without its end", with_bytes(4 + 74 * 2, std::string(32, 'A'))},
      {"a ship name without its end", with_bytes(4 + 74 * 4 + 58, std::string(14, 'S'))},
      {"a team past the last", with_bytes(4 + 74 + 72, std::string("\x15\x00", 2))},
      {"a negative team", with_bytes(4 + 72, std::string("\xff\xff", 2))},
  };
  for (const auto& c : indexes) {
    write_file("VLIndex.DAT", c.bytes);
    EXPECT_EQ(message_of(try_load_index()), index_damage) << c.what;
    // The change names no slot, so the message can only come from the reload that precedes it.
    EXPECT_EQ(message_of(try_update_index([] { return -1; })), index_damage) << c.what;
  }
  write_file("VLIndex.DAT", with_bytes(4 + 72, std::string("\x14\x00", 2)));
  EXPECT_EQ(message_of(try_load_index()), "") << "team 20 is no team";

  write_file("VLRoster.DAT", std::string(3833U * 5 - 1, '\0'));
  const char* roster_damage =
      "The file 'VLRoster.DAT' is damaged: its length is not a whole number of records.";
  EXPECT_EQ(message_of(try_load_roster()), roster_damage);
  EXPECT_EQ(message_of(try_store_roster()), roster_damage);
  EXPECT_EQ(message_of(try_update_roster(0, [](roster_record&) {})), roster_damage);
  // Record 0 is complete within these 913 bytes, but the length is checked for the whole file and
  // the load is refused.
  write_file("VLColony.DAT", std::string(456U * 2 + 1, '\0'));
  EXPECT_EQ(message_of(try_load_colony(0)),
            "The file 'VLColony.DAT' is damaged: its length is not a whole number of records.");

  // The store writes both counts as they are, which is how the bad files are made here; the range,
  // 0 to 8000, is enforced on loading.
  for (const std::int16_t count : {std::int16_t{-1}, std::int16_t{8001}}) {
    game().colony_count = count;
    ASSERT_EQ(message_of(try_store_stars()), "");
    EXPECT_EQ(message_of(try_load_stars()),
              "The file 'VLStars.DAT' is damaged: its colony count is out of range.");
  }
  game().colony_count = 8000;
  ASSERT_EQ(message_of(try_store_stars()), "");
  EXPECT_EQ(message_of(try_load_stars()), "");
}

// A store that runs out of disk leaves the file it would replace as it was, and no new file.
TEST_F(data_files_test, WholeFileStoresOnAFullDiskKeepTheOldFile) {
  full_disk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const struct {
    const char* file;
    file_failure (*store)();
    const char* message;
  } cases[] = {
      {"VLIndex.DAT", try_store_index, "Could not write 'VLIndex.DAT'."},
      {"VLTeams.DAT", try_store_teams, "Could not write 'VLTeams.DAT'."},
      {"VLStars.DAT", try_store_stars, "Could not write 'VLStars.DAT'."},
      {"VLAngles.DAT", try_store_angles, "Could not write 'VLAngles.DAT'."},
      {"VLRoster.DAT", try_create_roster, "Could not write 'VLRoster.DAT'."},
  };
  for (const auto& c : cases) {
    // The first store, made while there is room, provides the old file that must survive the
    // failed one.
    game().colony_count = 1;
    ASSERT_EQ(message_of(c.store()), "") << c.file;
    const std::string old = read_file(c.file);
    const std::vector<std::string> names = full_disk::names();
    disk.fill();
    // A different count gives the stars store new bytes, so an overwrite in place would show in
    // the comparison below.
    game().colony_count = 2;
    game().roster_created_time = 1;
    EXPECT_EQ(message_of(c.store()), c.message);
    EXPECT_TRUE(read_file(c.file) == old) << c.file << " changed";
    // The same set of names before and after shows that the failed store left no partial file
    // behind.
    EXPECT_EQ(full_disk::names(), names) << c.file;
    disk.make_room();
  }
}

TEST_F(data_files_test, FailuresEndTheDoorWithTheirMessage) {
  write_file("VLColony.DAT", std::string(456, '\0'));
  // EXPECT_EXIT runs the load in a child process, so the test itself goes on. The file holds only
  // record 0, so record 1 cannot be read; the door still exits with code 0, and the reason is
  // found in the log.
  EXPECT_EXIT(load_colony(1), ::testing::ExitedWithCode(0), "");
  EXPECT_NE(read_file("Error.log").find("\r\nCould not read 'VLColony.DAT'.\r\n"),
            std::string::npos);
}

}  // namespace
