#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/records_codec.h"
#include "door/door.h"

// Loads and stores of the game files. Each one opens its file, moves one record or one whole
// table between the file and game(), and closes it again; nothing is kept open or cached. The
// plain forms end the door through fatal_error with the operation's message; the try_ forms
// hand the failure back instead.

struct file_failure {
  int open_status = file_ok;  // the open's status when the open failed
  char message[192] = "";

  bool failed() const { return message[0] != '\0'; }
  bool missing() const { return open_status == file_not_found; }
};

// Slots in use for the index and roster: MAX_PLAYERS, kept inside the index table.
int player_slots();

file_failure try_load_index();
file_failure try_store_index();
// Changes VLIndex.DAT under the writer's lock on it, held from the read to the write so that no
// other node's change falls between: reloads the index into game(), runs change, which edits
// it and names the slot whose entry it changed (-1 for none), and writes that entry in place.
file_failure try_update_index(const std::function<int()>& change);
file_failure try_create_roster();
file_failure try_load_roster();
file_failure try_store_roster();
file_failure try_update_roster(int slot, const std::function<void(roster_record&)>& change);
file_failure try_load_roster_of(int slot, roster_record& scratch);
file_failure try_load_colony(int number);
// Each of the colony_count colonies, from one read of VLColony.DAT.
file_failure try_load_colonies(std::vector<colony_record>& colonies);
// The owner of each of the colony_count colonies, from one read of VLColony.DAT.
file_failure try_load_colony_owners(std::vector<std::int16_t>& owners);
file_failure try_store_colony(int number);
file_failure try_load_system(int number);
file_failure try_store_system(int number);
file_failure try_load_teams();
file_failure try_store_teams();
file_failure try_load_angles();
file_failure try_store_angles();
file_failure try_load_stars();
file_failure try_store_stars();

// A missing VLIndex.DAT is created first (create_roster).
void load_index();
void store_index();
void update_index(const std::function<int()>& change);
// Frees every index slot, stamps the header and writes both roster files afresh.
void create_roster();
// The current slot's record. A store over the record this node last read or wrote for that
// slot keeps what other nodes changed in it meanwhile (core/roster_merge.h), under the record's
// lock from the read to the write, and leaves the result in game().roster.
void load_roster();
void store_roster();
// Changes another slot's record on disk in one step under the record's lock, without touching
// game().roster: how a node changes a record that some other node may hold in memory.
void update_roster(int slot, const std::function<void(roster_record&)>& change);
// Reads another slot's record into scratch, leaving the current slot and record alone, so that
// nothing of another player's can ever be stored as the caller's, nor the other way round.
void load_roster_of(int slot, roster_record& scratch);
void load_colony(int number);
void store_colony(int number);
// Changes colony number in one step for every node: loads it into game().colony, lets change
// edit it and stores it inside one colony_store_batch. The only way to change a colony a
// player saw earlier: a copy taken before a prompt would store over what others did meanwhile.
void update_colony_record(int number, const std::function<void(colony_record&)>& change);
void load_system(int number);
void store_system(int number);
// A missing VLTeams.DAT is first written with 20 empty teams.
void load_teams();
void store_teams();
// A missing VLAngles.DAT is first built by game().build_angles.
void load_angles();
void store_angles();
// A missing VLStars.DAT is first built, with the other galaxy files, by game().build_galaxy.
void load_stars();
void store_stars();

// While one lives, load_colony and store_colony go through a single open of VLColony.DAT
// instead of opening the file for every record (a colony brought up to date stores itself after
// each step), and every colony the batch loads or stores is kept from other nodes' writers until
// the batch ends; readers go on reading. A load, change and store inside one batch is therefore
// one step for every other node, while nodes working on other colonies go on. Other nodes'
// writers of those colonies wait for the batch to end, so keep it short. Batches nest; the
// outermost opens and closes the file, and a failed open ends the door.
class colony_store_batch {
 public:
  colony_store_batch();
  ~colony_store_batch();
  colony_store_batch(const colony_store_batch&) = delete;
  colony_store_batch& operator=(const colony_store_batch&) = delete;
};

// A pass over every colony (the daily maintenance): while one lives, VLColony.DAT stays locked
// against every other node, was read whole at the start, and load_colony and store_colony work
// on that copy; what changed goes back in one write at the end. A store that follows a change
// of a roster record writes at once, so a colony and its owner's list go to disk together.
// Inside a colony_store_batch it is only a batch.
class colony_file_pass {
 public:
  colony_file_pass();
  ~colony_file_pass();
  colony_file_pass(const colony_file_pass&) = delete;
  colony_file_pass& operator=(const colony_file_pass&) = delete;

 private:
  colony_store_batch batch_;
};

// A pass over colonies taken in record order that keeps other nodes waiting only on the few
// records it works on (the standings a leaving player writes): while one lives, load_colony and
// store_colony go through one open of VLColony.DAT and work on a copy of the run of records
// that holds the colony asked for, read once and held against other nodes' writers until the
// pass moves past it, when what changed in it is written back in one write. Taken in ascending
// order, each run is read and written once. Inside a colony_store_batch it is only a batch.
class colony_range_pass {
 public:
  colony_range_pass();
  ~colony_range_pass();
  colony_range_pass(const colony_range_pass&) = delete;
  colony_range_pass& operator=(const colony_range_pass&) = delete;

 private:
  colony_store_batch batch_;
};

// While one lives, load_roster_of takes the records from one read of VLRoster.DAT made at the
// start, until any roster record is stored or changed.
class roster_read_pass {
 public:
  roster_read_pass();
  ~roster_read_pass();
  roster_read_pass(const roster_read_pass&) = delete;
  roster_read_pass& operator=(const roster_read_pass&) = delete;
};

// Writes record number of a file opened by the caller (the generators fill whole files
// record by record): a transfer result of write_shared_block.
template <game_record R>
int write_record_at(SharedFile& file, std::int64_t number, const R& record) {
  const record_bytes<R> bytes = encode(record);
  return write_shared_block(file, number * static_cast<std::int64_t>(R::size), bytes.data(),
                            bytes.size());
}
