/*
 * Writes a small world into a scratch directory, damages it in one chosen way and compares what
 * check_world lists with the expected line. The fixture is sound as it stands, so each test
 * changes only what it is about, either in the fixture before write() or in the files afterwards.
 * File names are relative to the working directory, which is why the scratch_dir is made before
 * anything is written. Further tests cover states that look like damage but are none, a second
 * process changing the message base during the check, and the printed report.
 */
#include "core/world/world_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/angles.h"
#include "core/records_codec.h"
#include "core/vocabulary.h"
#include "door/door.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sound_world.h"

namespace {

// Joins the problems into one line each, "file: text". A sound world gives an empty string, so a
// comparison with "" prints every unexpected problem when it fails.
std::string report_of(const std::vector<world_problem>& problems) {
  std::string text;
  for (const world_problem& p : problems) text += p.file + ": " + p.text + "\n";
  return text;
}

// The baseline for the damage cases below: the unchanged fixture yields no problem, so what they
// report comes from the damage they plant.
TEST(WorldCheck, ASoundWorldHasNoProblems) {
  scratch_dir dir;
  const world_fixture world;
  world.write();
  EXPECT_EQ(report_of(check_world(world.config)), "");
}

// Before the first login neither roster file is there; that loses nothing.
// A conqueror's node adds the colony to the list it holds and stores the list at the end of
// the call.
TEST(WorldCheck, AConquestOfAPlayerInTheGameIsNotYetOnDisk) {
  scratch_dir dir;
  world_fixture world;
  // Slot 1 owns colony 0 here without listing it. The damage case with the same owner expects that
  // to be reported; in_use is the only difference, and it makes the check accept the gap.
  world.colonies[0].owner = 1;
  world.roster[1].in_use = 1;
  world.write();
  EXPECT_EQ(report_of(check_world(world.config)), "");
}

TEST(WorldCheck, AWorldWithoutPilotsYetIsSound) {
  scratch_dir dir;
  world_fixture world;
  world.write();
  for (const char* name : {"VLIndex.DAT", "VLRoster.DAT", "VLAngles.DAT", "VLTeams.DAT"}) {
    std::filesystem::remove(name);
  }
  // With no index and no roster there is no slot that could own a colony, so colony 0 goes to an
  // owner that is no player. The colony file is written again because write() has already stored
  // the old owner.
  world.colonies[0].owner = owner_imperial;
  write_file("VLColony.DAT", world_fixture::bytes_of(world.colonies));
  EXPECT_EQ(report_of(check_world(world.config)), "");
}

// One kind of damage and the line it must produce. Either function may be left empty and is then
// skipped: change suits wrong values in otherwise well-formed records, after suits lost, cut or
// overwritten files.
struct damage_case {
  const char* name;
  std::function<void(world_fixture&)> change;  // made before the files are written
  std::function<void()> after;                 // made to the files written
  const char* file;
  const char* text;
};

TEST(WorldCheck, EachPlantedDamageIsReportedByFile) {
  // The expected numbers follow from the fixture. An index cut to 300 bytes holds 300 / 74 = 4
  // whole records where 5 are expected. With five slots, 0 to 4, an owner of 4 is in range but
  // free, while an owner of 5 is already out of range; the two get different messages.
  const damage_case cases[] = {
      {"index short of a slot",
       {},
       [] { std::filesystem::resize_file("VLIndex.DAT", 300); },
       "VLIndex.DAT",
       "holds 4 records of 74 bytes where 5 are expected"},
      {"roster lost",
       {},
       [] { std::filesystem::remove("VLRoster.DAT"); },
       "VLRoster.DAT",
       "the file is missing"},
      {"colony file with a torn record",
       {},
       [] { std::filesystem::resize_file("VLColony.DAT", 500); },
       "VLColony.DAT",
       "is 500 bytes long where 456 are expected"},
      {"star file lost",
       {},
       [] { std::filesystem::remove("VLStars.DAT"); },
       "VLStars.DAT",
       "the file is missing"},
      {"teams lost while Alice leads one",
       {},
       [] { std::filesystem::remove("VLTeams.DAT"); },
       "VLTeams.DAT",
       "the file is missing"},
      {"colony owned by a pilot who does not list it",
       [](world_fixture& w) { w.colonies[0].owner = 1; },
       {},
       "VLColony.DAT",
       "colony 0 belongs to slot 1, whose roster does not list it"},
      {"colony owned by a free slot",
       [](world_fixture& w) { w.colonies[0].owner = 4; },
       {},
       "VLColony.DAT",
       "colony 0 belongs to slot 4, which is free"},
      {"colony on a planet that does not name it",
       [](world_fixture& w) { w.colonies[0].planet = 2; },
       {},
       "VLColony.DAT",
       "colony 0: star 3 planet 2 does not name it in VLPlanet.DAT"},
      {"colony beyond the galaxy",
       [](world_fixture& w) { w.colonies[0].system = 1000; },
       {},
       "VLColony.DAT",
       "colony 0 is at star 1000 planet 1, out of range"},
      {"roster lists a colony that is not there",
       [](world_fixture& w) { w.roster[1].colonies[3] = 7; },
       {},
       "VLRoster.DAT",
       "slot 1 lists colony 7, which does not exist"},
      {"ship outside the galaxy",
       [](world_fixture& w) { w.roster[1].ship.system = 1200; },
       {},
       "VLRoster.DAT",
       "slot 1: the ship is at star 1200 planet 1, out of range"},
      {"roster record of another user",
       [](world_fixture& w) { std::strcpy(w.roster[1].user_name, "EVE"); },
       {},
       "VLRoster.DAT",
       "slot 1 belongs to another user than VLIndex.DAT says"},
      {"planet names a colony that is not there",
       [](world_fixture& w) { w.systems[9].planets[0] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}; },
       {},
       "VLPlanet.DAT",
       "star 9 planet 0 names colony 5, which does not exist"},
      {"star record out of place",
       [](world_fixture& w) { w.systems[12].number = 13; },
       {},
       "VLPlanet.DAT",
       "record 12 carries the star number 13"},
      {"team led by a free slot",
       [](world_fixture& w) { w.teams[0].members[0] = 3; },
       {},
       "VLTeams.DAT",
       "team 0: the leader's slot 3 is free or out of range"},
      {"pilot on a team that does not list him",
       [](world_fixture& w) { w.index[1].team = 0; },
       {},
       "VLIndex.DAT",
       "slot 1 names team 0, which does not list it"},
      {"team lists a pilot of another team",
       [](world_fixture& w) { w.teams[0].members[1] = 1; },
       {},
       "VLTeams.DAT",
       "team 0 lists slot 1, whose index entry names team 20"},
      {"colony name without its end",
       {},
       [] {
         std::string colonies = read_file("VLColony.DAT");
         // Overwrites the 26 bytes from offset 28, the name in record 0, so that no terminating
         // zero is left in the field. As many bytes go in as come out, so the file keeps its
         // length and the size check does not report it first.
         colonies.replace(28, 26, 26, 'x');
         write_file("VLColony.DAT", colonies);
       },
       "VLColony.DAT",
       "record 0: a name or text does not end inside its field or is not printable"},
      {"captain name with a control character",
       [](world_fixture& w) { std::strcpy(w.index[1].captain_name, "Bo\x1b[2J"); },
       {},
       "VLIndex.DAT",
       "record 1: a name or text does not end inside its field or is not printable"},
      {"credits that are no number",
       [](world_fixture& w) { w.roster[0].bank_credits = std::nan(""); },
       {},
       "VLRoster.DAT",
       "record 0: an amount is not a finite number"},
      {"colony owned by a slot past the roster",
       [](world_fixture& w) { w.colonies[0].owner = 5; },
       {},
       "VLColony.DAT",
       "record 0: its owner is out of range"},
      {"team member past the roster",
       [](world_fixture& w) { w.teams[0].members[2] = 7; },
       {},
       "VLTeams.DAT",
       "record 0: a member's slot is out of range"},
      {"angle table off its formula",
       {},
       [] {
         std::string angles = read_file("VLAngles.DAT");
         // Changes a single byte at offset 360 and leaves the length alone, so only a comparison
         // of the table's values can find it.
         angles[4 * 90] = 7;
         write_file("VLAngles.DAT", angles);
       },
       "VLAngles.DAT",
       "the tables are not the sines and arcsines they stand for"},
      {"team file one byte too long",
       {},
       [] { std::filesystem::resize_file("VLTeams.DAT", 24501); },
       "VLTeams.DAT",
       "is 24501 bytes long where 24500 are expected"},
      {"message text lost",
       {},
       [] { std::filesystem::remove("MESSAGES/VLMsgs.0"); },
       "MESSAGES/VLMsgs.idx",
       "message 1: its text file VLMsgs.0 is missing"},
      {"message index cut short",
       {},
       [] { std::filesystem::resize_file("MESSAGES/VLMsgs.idx", 30); },
       "MESSAGES/VLMsgs.idx",
       "is cut short: 30 bytes"},
      {"message names a text slot past the base",
       [](world_fixture& w) { w.message.slot = 40; },
       {},
       "MESSAGES/VLMsgs.idx",
       "message 1 names the text slot 40, taken or out of range"},
  };
  for (const damage_case& c : cases) {
    // Each case gets its own directory and fixture, so no damage carries over into the next case.
    scratch_dir dir;
    world_fixture world;
    if (c.change) c.change(world);
    world.write();
    if (c.after) c.after();
    const std::vector<world_problem> problems = check_world(world.config);
    // The line break at the end makes the whole text count, so a message that merely begins like
    // the expected one does not pass.
    const std::string expected = std::string(c.file) + ": " + c.text + "\n";
    // Searches the report instead of comparing all of it, because one damage may lead to more than
    // one problem. The full report is printed on failure.
    EXPECT_NE(report_of(problems).find(expected), std::string::npos) << c.name << "\n"
                                                                     << report_of(problems);
  }
}

// A node deleting a message removes its text first and stores the index without it after: the
// check, made while nodes play, waits for that node as another writer of the index would.
TEST(WorldCheck, AMessageANodeIsDeletingMeanwhileIsNoDamage) {
  scratch_dir dir;
  const world_fixture world;
  world.write();
  char name[64];
  std::snprintf(name, sizeof name, "%s.idx", message_stem);
  // The pipe tells the parent when the child holds the index and has removed the text, so the
  // check cannot start before the base is in its half-changed state.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t node = fork();
  if (node == 0) {
    SharedFile index;
    // The child opens the index as a writer and keeps it open until its new contents are stored;
    // this is what the check has to wait for.
    const bool held = set_shared_file_path(index, name) &&
                      open_shared_file(index, open_mode::replace, true, false) == file_ok;
    std::filesystem::remove("MESSAGES/VLMsgs.0");
    const char status = held ? 0 : 1;
    [[maybe_unused]] const auto sent = write(ready[1], &status, 1);
    // Leaves the parent time to begin its check while the index still names message 1 and the text
    // is gone. A check that did not wait would report VLMsgs.0 as missing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An index of zeros is an empty one, since the check stops at the first header whose slot is
    // 0. It has the full size for 25 messages so that it does not count as cut short.
    const std::string without(message_index_size(25), '\0');
    const bool stored = write_shared_block(index, 0, without.data(), without.size()) == transfer_ok;
    // _exit leaves the child without running the destructors of dir and world or the exit handlers
    // copied by the fork; those belong to the parent. Status 2 stands for a failed write or close.
    _exit(close_shared_file(index) == file_ok && stored ? 0 : 2);
  }
  char status = 1;
  ASSERT_EQ(read(ready[0], &status, 1), 1);
  // A status of 1 means the child did not get hold of the index, and then the check would prove
  // nothing.
  ASSERT_EQ(status, 0);
  const std::string report = report_of(check_world(world.config));
  int node_status = 0;
  // The child is collected before the expectations, and its exit status shows that the index
  // really was stored.
  waitpid(node, &node_status, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(report, "");
  EXPECT_TRUE(WIFEXITED(node_status) && WEXITSTATUS(node_status) == 0);
}

TEST(WorldCheck, TheReportGroupsProblemsByFile) {
  // The two problems of VLTeams.DAT are kept apart on purpose: the report must bring them together
  // in their given order and put VLColony.DAT before them, though it was found later.
  const std::vector<world_problem> problems = {
      {"VLTeams.DAT", "one"}, {"VLColony.DAT", "two"}, {"VLTeams.DAT", "three"}};
  char text[256] = "";
  std::FILE* out = fmemopen(text, sizeof text, "w");
  EXPECT_FALSE(print_world_report(out, problems));
  // Closing flushes the stream into text, so the comparison has to come after it.
  std::fclose(out);
  EXPECT_STREQ(text, "VLColony.DAT:\n  two\nVLTeams.DAT:\n  one\n  three\n3 problems found.\n");
}

}  // namespace
