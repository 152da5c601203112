/*
 * Tests the world check from end to end on real files. world_fixture holds a small consistent
 * world as records; a test alters them, calls write() to encode them into the scratch directory,
 * may then damage the files, and compares what check_world reports. Files are written by relative
 * name, so the tests create their scratch_dir before calling write(). The last test feeds
 * print_world_report a list made by hand and needs no files.
 */
#include "core/world/world_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/records_codec.h"
#include "core/vocabulary.h"
#include "door/door.h"
#include "tests/support/scratch_dir.h"

namespace {

// A small played world: Alice (slot 0) leads team 0 and owns colony 0 at star 3 planet 1, Bob
// (slot 1) is on no team, one message waits in the base.
struct world_fixture {
  game_settings config;
  // Five entries here and in the roster match max_players; any other count would make the size
  // check report the files.
  std::vector<index_entry> index = std::vector<index_entry>(5);
  std::vector<roster_record> roster = std::vector<roster_record>(5);
  // The colony count in this header has to equal the number of records in colonies, or
  // VLColony.DAT is reported for its size.
  stars_header stars{90, 0, 1};
  std::vector<star_system> systems = std::vector<star_system>(star_count);
  std::vector<colony_record> colonies = std::vector<colony_record>(1);
  std::vector<team_record> teams = std::vector<team_record>(team_count);
  message_header message{1, 1, 0, 100, 0, kind_captain, kind_captain, message_plain, 1};

  world_fixture() {
    config.max_players = 5;
    config.max_messages = 25;
    add_pilot(0, "ALICE", 0);
    add_pilot(1, "BOB", no_team);
    // Set after add_pilot, which fills the whole list with no_colony.
    roster[0].colonies[0] = 0;
    for (int i = 0; i < star_count; ++i) name_system(i);
    // Set after the loop above, because name_system puts no_colony on every planet. Colony 0, this
    // planet and Alice's roster now refer to one another, which is what the link check asks for.
    systems[3].planets[1].exists = 1;
    systems[3].planets[1].colony = 0;
    colonies[0].owner = 0;
    colonies[0].system = 3;
    colonies[0].planet = 1;
    // 0 is a valid slot, so an unused place must hold empty_member rather than zero.
    for (team_record& team : teams) team.members.fill(empty_member);
    std::strcpy(teams[0].name, "Red");
    teams[0].members[0] = 0;
  }

  void add_pilot(int slot, const char* user, std::int16_t team) {
    std::strcpy(index[static_cast<std::size_t>(slot)].user_name, user);
    index[static_cast<std::size_t>(slot)].team = team;
    roster_record& r = roster[static_cast<std::size_t>(slot)];
    std::strcpy(r.user_name, user);
    // 0 is a valid colony number. Left at zero, Bob's list would name colony 0, and the case where
    // the owner does not list the colony would find nothing wrong.
    r.colonies.fill(no_colony);
    r.ship.system = 3;
    r.ship.planet = 1;
  }

  void name_system(int number) {
    star_system& system = systems[static_cast<std::size_t>(number)];
    system.number = static_cast<std::int16_t>(number);
    for (planet_entry& planet : system.planets) planet.colony = no_colony;
  }

  template <game_record R>
  static std::string bytes_of(const std::vector<R>& records) {
    std::string out;
    for (const R& record : records) {
      const record_bytes<R> bytes = encode(record);
      out.append(bytes.begin(), bytes.end());
    }
    return out;
  }

  // Writes the files a sound world needs, each with the size the check expects for 5 players and
  // 25 messages. Tests that damage files do so after this call, since it writes them all anew.
  void write() const {
    const record_bytes<index_header> header = encode(index_header{});
    write_file("VLIndex.DAT", std::string(header.begin(), header.end()) + bytes_of(index));
    write_file("VLRoster.DAT", bytes_of(roster));
    const record_bytes<stars_header> top = encode(stars);
    // The star positions can be blank: the check decodes only the header of this file and takes
    // the rest by size.
    write_file("VLStars.DAT", std::string(top.begin(), top.end()) +
                                  std::string(star_position::size * star_count, '\0'));
    write_file("VLPlanet.DAT", bytes_of(systems));
    write_file("VLColony.DAT", bytes_of(colonies));
    write_file("VLTeams.DAT", bytes_of(teams));
    // Only the size of the angle tables is checked, so their content does not matter here.
    write_file("VLAngles.DAT", std::string(angle_tables::size, '\0'));
    std::filesystem::create_directory("MESSAGES");
    // The index has its full size for 25 messages, with one header behind the 4 bytes at its
    // start. The zero bytes after that header read as slot 0, which ends the check's walk.
    std::string base(message_index_size(25), '\0');
    encode_message_header(message, reinterpret_cast<std::uint8_t*>(base.data()) + 4);
    write_file("MESSAGES/VLMsgs.idx", base);
    write_file("MESSAGES/VLMsgs.0", "Hello, Bob.");
  }
};

// Joins the problems into one string, a line for each, so that a failed comparison shows what was
// reported.
std::string report_of(const std::vector<world_problem>& problems) {
  std::string text;
  for (const world_problem& p : problems) text += p.file + ": " + p.text + "\n";
  return text;
}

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
  // Bob owns colony 0 but his roster does not list it, which is a problem only while in_use is 0.
  // Alice still lists the colony too; that passes, because a listed colony need only exist, not
  // belong to the one who lists it.
  world.colonies[0].owner = 1;
  world.roster[1].in_use = 1;
  world.write();
  EXPECT_EQ(report_of(check_world(world.config)), "");
}

TEST(WorldCheck, AWorldWithoutPilotsYetIsSound) {
  scratch_dir dir;
  world_fixture world;
  world.write();
  // Without an index no pilot is known and no team is named, so the roster and the teams may be
  // missing as well. The angle tables may be missing in any world.
  for (const char* name : {"VLIndex.DAT", "VLRoster.DAT", "VLAngles.DAT", "VLTeams.DAT"}) {
    std::filesystem::remove(name);
  }
  // With the index gone slot 0 counts as free, so a colony still owned by Alice would be reported.
  world.colonies[0].owner = owner_imperial;
  write_file("VLColony.DAT", world_fixture::bytes_of(world.colonies));
  EXPECT_EQ(report_of(check_world(world.config)), "");
}

// One way to damage the sound world and the finding it must cause. Either function may be left
// empty, and the test then skips it.
struct damage_case {
  const char* name;
  std::function<void(world_fixture&)> change;  // made before the files are written
  std::function<void()> after;                 // made to the files written
  const char* file;
  const char* text;
};

// Builds a new world for each case, so damage does not carry over to the next. The expected sizes
// follow from the records: an index of 300 bytes less its 4-byte header leaves 296, which is 4
// records of 74, while 500 bytes of colonies are no multiple of 456 and so are reported in bytes.
TEST(WorldCheck, EachPlantedDamageIsReportedByFile) {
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
    scratch_dir dir;
    world_fixture world;
    // Changes to the records must come before write(), and changes to the files after it.
    if (c.change) c.change(world);
    world.write();
    if (c.after) c.after();
    const std::vector<world_problem> problems = check_world(world.config);
    const std::string expected = std::string(c.file) + ": " + c.text + "\n";
    // Looks for the expected line among the others instead of comparing the whole report, because
    // one damage can cause several findings. When team 0 is led by the free slot 3, Alice's index
    // entry also names a team that no longer lists her.
    EXPECT_NE(report_of(problems).find(expected), std::string::npos) << c.name << "\n"
                                                                     << report_of(problems);
  }
}

// The input mixes the files on purpose: VLColony.DAT must come out first, by name, and "one" must
// stay ahead of "three" under VLTeams.DAT.
TEST(WorldCheck, TheReportGroupsProblemsByFile) {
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
