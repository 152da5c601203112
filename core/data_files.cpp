#include "core/data_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "core/game_state.h"
#include "core/records_check.h"
#include "core/roster_merge.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

constexpr const char* could_not_open = "Could not open '%s': %s";
constexpr const char* error_opening = "Error opening '%s': %s";
constexpr const char* could_not_create = "Could not create '%s': %s";
constexpr const char* position_within = "Could not position within '%s'.";

constexpr open_mode read_mode = open_mode::read;
constexpr open_mode update_mode = open_mode::update;
constexpr open_mode replace_mode = open_mode::replace;

// One load or store: its file, open mode and the messages of its failures. A position message
// with a record number names the number before the file.
struct file_operation {
  const char* file;
  open_mode mode;
  const char* open_message;
  const char* position_message = nullptr;
  bool position_names_record = false;
  // The record size a file of whole records must be a multiple of; 0 for other files.
  std::size_t whole_records = 0;
};

constexpr file_operation load_index_op{"VLIndex.DAT", read_mode, could_not_open};
constexpr file_operation store_index_op{"VLIndex.DAT", replace_mode, could_not_create};
constexpr file_operation update_index_op{"VLIndex.DAT", update_mode, could_not_open};
constexpr file_operation create_roster_op{"VLRoster.DAT", replace_mode, could_not_create};
constexpr file_operation load_roster_op{"VLRoster.DAT",  read_mode, could_not_open,
                                        position_within, false,     roster_record::size};
constexpr file_operation store_roster_op{"VLRoster.DAT",  update_mode, could_not_open,
                                         position_within, false,       roster_record::size};
constexpr file_operation load_colony_op{"VLColony.DAT",  read_mode, error_opening,
                                        position_within, false,     colony_record::size};
constexpr file_operation store_colony_op{"VLColony.DAT",  update_mode, error_opening,
                                         position_within, false,       colony_record::size};
constexpr file_operation load_system_op{
    "VLPlanet.DAT", read_mode, error_opening,
    "load_system(): Could not position to record %d within '%s'.", true};
constexpr file_operation store_system_op{
    "VLPlanet.DAT", update_mode, error_opening,
    "store_system(): Could not position to record %d within '%s'.", true};
constexpr file_operation load_teams_op{"VLTeams.DAT", read_mode, could_not_open};
constexpr file_operation store_teams_op{"VLTeams.DAT", replace_mode, could_not_create};
constexpr file_operation load_angles_op{"VLAngles.DAT", read_mode, could_not_open};
constexpr file_operation store_angles_op{"VLAngles.DAT", replace_mode, could_not_create};
constexpr file_operation load_stars_op{"VLStars.DAT", read_mode, could_not_open};
constexpr file_operation store_stars_op{"VLStars.DAT", replace_mode, could_not_open};

void describe_open(file_failure& failure, const file_operation& op, int status) {
  failure.open_status = status;
  std::snprintf(failure.message, sizeof failure.message, op.open_message, op.file,
                file_error_text(status));
}

void describe_damage(file_failure& failure, const char* file, const char* reason) {
  std::snprintf(failure.message, sizeof failure.message, "The file '%s' is damaged: %s.", file,
                reason);
}

// A file of whole records that is not a whole number of them long lost or gained bytes
// somewhere, and every record after that point would be read shifted.
bool check_whole_records(SharedFile& file, const file_operation& op, file_failure& failure) {
  const std::int64_t size = shared_file_size(file);
  if (op.whole_records == 0 || size < 0 ||
      static_cast<std::uint64_t>(size) % op.whole_records == 0) {
    return true;
  }
  describe_damage(failure, op.file, "its length is not a whole number of records");
  return false;
}

void describe_transfer(file_failure& failure, const file_operation& op, int result,
                       std::int64_t number) {
  if (result == transfer_bad_position && op.position_message != nullptr) {
    if (op.position_names_record) {
      std::snprintf(failure.message, sizeof failure.message, op.position_message,
                    static_cast<int>(number), op.file);
    } else {
      std::snprintf(failure.message, sizeof failure.message, op.position_message, op.file);
    }
    return;
  }
  std::snprintf(failure.message, sizeof failure.message,
                op.mode == read_mode ? "Could not read '%s'." : "Could not write '%s'.", op.file);
}

// The byte offset of record number, or -1 past the 32-bit positions records have.
std::int64_t record_offset(std::int64_t number, std::size_t record_size) {
  const std::int64_t offset = number * static_cast<std::int64_t>(record_size);
  return offset < 0 || offset > std::numeric_limits<std::int32_t>::max() ? -1 : offset;
}

// Moves bytes at record number x record_size of an open file: a transfer result.
int transfer_block(SharedFile& file, const file_operation& op, std::int64_t number,
                   std::size_t record_size, std::span<std::uint8_t> bytes) {
  const std::int64_t offset = record_offset(number, record_size);
  if (offset < 0) return transfer_bad_position;
  return op.mode == read_mode ? read_shared_block(file, offset, bytes.data(), bytes.size())
                              : write_shared_block(file, offset, bytes.data(), bytes.size());
}

// Keeps other writers off record number of a file open for writing until the file is
// closed: a transfer result.
int hold_record(SharedFile& file, std::int64_t number, std::size_t record_size) {
  const std::int64_t offset = record_offset(number, record_size);
  return offset < 0 ? transfer_bad_position : hold_shared_range(file, offset, record_size);
}

// Opens op's file; a writer in place changes records, each under its own lock, so writers of
// different records do not wait for each other.
int open_for(SharedFile& file, const file_operation& op) {
  set_shared_file_path(file, op.file);
  if (op.mode == update_mode) set_record_writer(file);
  return open_shared_file(file, op.mode, true, op.mode == replace_mode);
}

// Opens the operation's file, moves the bytes, closes it.
file_failure move_block(const file_operation& op, std::int64_t number, std::size_t record_size,
                        std::span<std::uint8_t> bytes) {
  file_failure failure;
  SharedFile file;
  const int status = open_for(file, op);
  if (status != file_ok) {
    describe_open(failure, op, status);
    return failure;
  }
  if (!check_whole_records(file, op, failure)) {
    close_shared_file(file);
    return failure;
  }
  // A writer in place waits for another node's step on the same record to end.
  int result = op.mode == update_mode ? hold_record(file, number, record_size) : transfer_ok;
  if (result == transfer_ok) result = transfer_block(file, op, number, record_size, bytes);
  if (close_shared_file(file) != file_ok && result == transfer_ok) result = transfer_short;
  if (result != transfer_ok) describe_transfer(failure, op, result, number);
  return failure;
}

// VLColony.DAT while a colony_store_batch holds it open, and how many batches are alive.
SharedFile batch_file;
int batch_depth = 0;

// The colony records a pass holds: the whole file for a colony_file_pass, the run of records
// around the last one asked for in a colony_range_pass. Changed records are counted from the
// copy's first.
struct colony_copy {
  bool active = false;
  std::vector<std::uint8_t> bytes;
  std::int64_t first_changed = -1;
  std::int64_t last_changed = -1;
  // A roster record changed since the last store: the next store goes to disk at once.
  bool write_through = false;
  // A range pass moves its copy along the file; first is the record its copy starts with.
  bool ranged = false;
  std::int64_t first = 0;
  std::int64_t file_records = 0;
};
colony_copy pass_copy;

// The whole roster file while a roster_read_pass holds it and no roster record changed.
struct roster_copy {
  bool active = false;
  std::vector<std::uint8_t> bytes;
};
roster_copy roster_pass_copy;

// Record number's bytes in a pass's copy; empty outside a pass or past the copy's end.
std::span<std::uint8_t> copied_record(bool active, std::vector<std::uint8_t>& bytes,
                                      std::int64_t number, std::size_t record_size) {
  const std::int64_t offset = record_offset(number, record_size);
  if (!active || offset < 0 || static_cast<std::size_t>(offset) + record_size > bytes.size()) {
    return {};
  }
  return std::span(bytes).subspan(static_cast<std::size_t>(offset), record_size);
}

int write_changed_colonies() {
  colony_copy& copy = pass_copy;
  if (copy.first_changed < 0) return transfer_ok;
  const auto offset = static_cast<std::size_t>(copy.first_changed) * colony_record::size;
  const auto length =
      static_cast<std::size_t>(copy.last_changed - copy.first_changed + 1) * colony_record::size;
  copy.first_changed = -1;
  copy.last_changed = -1;
  return write_shared_block(batch_file,
                            copy.first * static_cast<std::int64_t>(colony_record::size) +
                                static_cast<std::int64_t>(offset),
                            copy.bytes.data() + offset, length);
}

// How many records a range pass holds at a time: few enough that another node waiting for one
// of them waits well under a millisecond, enough that a pass over the whole file takes few
// steps.
constexpr std::int64_t records_per_range = 32;

// Moves a range pass on to the run of records that holds number: what changed in the old run is
// written back before the old run is let go. A transfer result.
int move_range_to(std::int64_t number) {
  colony_copy& copy = pass_copy;
  int result = write_changed_colonies();
  let_go_shared_range(batch_file);
  copy.bytes.clear();
  copy.first = number - number % records_per_range;
  const std::int64_t records = std::min(records_per_range, copy.file_records - copy.first);
  if (result != transfer_ok || records <= 0) return result;
  copy.bytes.resize(static_cast<std::size_t>(records) * colony_record::size);
  const std::int64_t offset = record_offset(copy.first, colony_record::size);
  if (offset < 0) return transfer_bad_position;
  result = hold_shared_range(batch_file, offset, copy.bytes.size());
  if (result == transfer_ok) {
    result = read_shared_block(batch_file, offset, copy.bytes.data(), copy.bytes.size());
  }
  if (result != transfer_ok) copy.bytes.clear();
  return result;
}

// Record number's bytes in a colony pass's copy; empty outside a pass, past the file's end or
// when a range pass could not move on (result then says why).
std::span<std::uint8_t> colony_in_pass(std::int64_t number, int& result) {
  colony_copy& copy = pass_copy;
  const std::int64_t held = static_cast<std::int64_t>(copy.bytes.size() / colony_record::size);
  if (copy.active && copy.ranged && number >= 0 &&
      (number < copy.first || number >= copy.first + held)) {
    result = move_range_to(number);
  }
  return copied_record(copy.active, copy.bytes, number - copy.first, colony_record::size);
}

// A roster record is about to change on disk: the roster copy is out of date, and the colony
// store that follows goes to disk with it.
void note_roster_change() {
  roster_pass_copy = {};
  pass_copy.write_through = pass_copy.active;
}

// Bytes that cannot be a record the game wrote end the load, naming the file; nothing is
// decoded from them.
template <game_record R>
bool sound_record(const char* file, std::span<const std::uint8_t> bytes, std::int64_t number,
                  file_failure& failure) {
  // The world check compares the angle tables with their formula; a start takes them as built.
  if constexpr (std::is_same_v<R, angle_tables>) {
    return true;
  } else {
    const char* fault = record_fault<R>(bytes, {number, player_slots()});
    if (fault == nullptr) return true;
    char reason[120];
    std::snprintf(reason, sizeof reason, "record %lld: %s", static_cast<long long>(number), fault);
    describe_damage(failure, file, reason);
    return false;
  }
}

template <game_record R>
file_failure load_record(const file_operation& op, std::int64_t number, R& record) {
  record_bytes<R> bytes{};
  file_failure failure = move_block(op, number, R::size, bytes);
  if (!failure.failed() && sound_record<R>(op.file, bytes, number, failure)) {
    record = decode<R>(bytes);
  }
  return failure;
}

template <game_record R>
file_failure store_record(const file_operation& op, std::int64_t number, const R& record) {
  record_bytes<R> bytes = encode(record);
  return move_block(op, number, R::size, bytes);
}

// Reads record number under its lock, lets change edit it and writes it back before the lock
// is let go, so no other node's store of that record falls in between.
template <game_record R>
file_failure update_record(const file_operation& load_op, const file_operation& store_op,
                           std::int64_t number, const std::function<void(R&)>& change) {
  file_failure failure;
  SharedFile file;
  const int status = open_for(file, store_op);
  if (status != file_ok) {
    describe_open(failure, store_op, status);
    return failure;
  }
  if (!check_whole_records(file, store_op, failure)) {
    close_shared_file(file);
    return failure;
  }
  record_bytes<R> bytes{};
  const file_operation* failed_op = &load_op;
  int result = hold_record(file, number, R::size);
  if (result == transfer_ok) result = transfer_block(file, load_op, number, R::size, bytes);
  if (result == transfer_ok) {
    R record = decode<R>(bytes);
    change(record);
    bytes = encode(record);
    failed_op = &store_op;
    result = transfer_block(file, store_op, number, R::size, bytes);
  }
  if (close_shared_file(file) != file_ok && result == transfer_ok) result = transfer_short;
  if (result != transfer_ok) describe_transfer(failure, *failed_op, result, number);
  return failure;
}

// The current slot's record as this node now knows it to be on disk.
void remember_roster_read() {
  game_state& g = game();
  g.roster_read = g.roster;
  g.roster_read_slot = g.current_slot;
}

// A whole-table file: pieces laid end to end from offset 0.
template <game_record R>
void write_all(byte_writer& out, std::span<const R> records) {
  for (const R& record : records) write_record(out, record);
}

template <game_record R>
void read_all(byte_reader& in, std::span<R> records) {
  for (R& record : records) read_record(in, record);
}

// The files a first start builds, each with its byte in the build lock file.
enum class built_file { index, teams, angles, stars };

// Held by the one node that builds a missing file while other nodes that found it missing
// wait; they find it there afterwards. The kernel lets go when the builder dies, and the next
// node builds the file again. Without the lock file every node builds, as it would alone.
class build_lock {
 public:
  explicit build_lock(built_file which) {
    lock_.take("VLBuild.LCK", static_cast<std::int64_t>(which), build_wait_ms);
  }

 private:
  // A galaxy is built in well under a second; a machine under load may take far longer.
  static constexpr int build_wait_ms = 60000;
  held_lock_byte lock_;
};

std::vector<std::uint8_t> index_bytes() {
  return std::vector<std::uint8_t>(index_header::size +
                                   index_entry::size * static_cast<std::size_t>(player_slots()));
}

bool present(const char* name) {
  SharedFile file;
  set_shared_file_path(file, name);
  const int status = open_shared_file(file, read_mode, true, false);
  close_shared_file(file);
  return status != file_not_found;
}

bool any_present(std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), present);
}

// The roster a creation writes before its index holds only zeros; so does the roster of a
// world where nobody ever registered. Any other roster holds players.
bool roster_holds_players() {
  SharedFile file;
  set_shared_file_path(file, load_roster_op.file);
  const int status = open_shared_file(file, read_mode, true, false);
  if (status == file_not_found) return false;
  if (status != file_ok) return true;
  bool players = false;
  std::uint8_t block[4096];
  for (std::int64_t got = 0;
       !players && (got = read_shared_bytes(file, block, sizeof block)) > 0;) {
    players = std::any_of(block, block + got, [](std::uint8_t byte) { return byte != 0; });
  }
  close_shared_file(file);
  return players;
}

// Whether a pilot of the index is on a team; false for an index that is missing or unreadable
// (its own load reports that).
bool index_names_a_team() {
  std::vector<std::uint8_t> bytes = index_bytes();
  if (move_block(load_index_op, 0, 0, bytes).failed()) return false;
  for (std::size_t at = index_header::size; at + index_entry::size <= bytes.size();
       at += index_entry::size) {
    const auto entry = decode<index_entry>(std::span(bytes).subspan(at, index_entry::size));
    if (entry.user_name[0] != '\0' && entry.team >= 0 && entry.team < team_count) return true;
  }
  return false;
}

// Whether a start got past building the file, so that its absence now means it was lost: a
// first start builds the galaxy (the star file last), then the teams, then the roster and last
// the index. Teams nobody is on, and the computed angle tables, lose nothing when built again.
bool built_before(built_file which) {
  switch (which) {
    case built_file::stars:
      return any_present({load_teams_op.file, load_roster_op.file, load_index_op.file});
    case built_file::teams:
      return index_names_a_team();
    case built_file::index:
      return roster_holds_players();
    case built_file::angles:
      break;
  }
  return false;
}

file_failure lost_file(const char* name) {
  file_failure failure;
  std::snprintf(failure.message, sizeof failure.message,
                "'%s' is missing while the rest of the world is there: restore it, or start a "
                "new game with -I.",
                name);
  return failure;
}

// Runs a load; when its file is missing, builds it (once for all nodes that start together)
// and loads again. A file that a start built before is not built again: that would silently
// replace part of a world that players are in.
template <class Load, class Build>
file_failure load_or_build(built_file which, const char* name, Load load, Build build) {
  file_failure failure = load();
  if (!failure.missing()) return failure;
  const build_lock only_builder(which);
  failure = load();
  if (!failure.missing()) return failure;
  if (built_before(which)) return lost_file(name);
  const file_failure built = build();
  return built.failed() ? built : load();
}

void end_on(const file_failure& failure) {
  if (failure.failed()) fatal_error(failure.message);
}

std::span<index_entry> used_index() {
  return std::span(game().index).first(static_cast<std::size_t>(player_slots()));
}

// The result of a read whose bytes are no index.
constexpr int index_damaged = -1;

void describe_index_damage(file_failure& failure) {
  describe_damage(failure, load_index_op.file, "its entries are not index entries");
}

// Decodes the index into game(); false when the bytes cannot be an index (core/records_check.h).
bool decode_index(std::span<const std::uint8_t> bytes) {
  for (std::size_t at = index_header::size; at + index_entry::size <= bytes.size();
       at += index_entry::size) {
    if (record_fault<index_entry>(bytes.subspan(at, index_entry::size), {}) != nullptr) {
      return false;
    }
  }
  byte_reader in(bytes);
  index_header header;
  read_record(in, header);
  game().roster_created_time = header.roster_created_time;
  read_all(in, used_index());
  return true;
}

file_failure read_index() {
  std::vector<std::uint8_t> bytes = index_bytes();
  file_failure failure = move_block(load_index_op, 0, 0, bytes);
  if (!failure.failed() && !decode_index(bytes)) describe_index_damage(failure);
  return failure;
}

// Reads the index through the open file, lets change edit it and writes back the entry it
// names.
int change_index_in(SharedFile& file, const std::function<int()>& change,
                    const file_operation*& failed_op) {
  std::vector<std::uint8_t> bytes = index_bytes();
  failed_op = &load_index_op;
  int result = read_shared_block(file, 0, bytes.data(), bytes.size());
  if (result != transfer_ok) return result;
  if (!decode_index(bytes)) return index_damaged;
  const int slot = change();
  if (slot < 0 || slot >= player_slots()) return transfer_ok;
  failed_op = &store_index_op;
  const record_bytes<index_entry> entry = encode(game().index[static_cast<std::size_t>(slot)]);
  return write_shared_block(
      file,
      static_cast<std::int64_t>(index_header::size +
                                index_entry::size * static_cast<std::size_t>(slot)),
      entry.data(), entry.size());
}

constexpr std::size_t stars_file_size = stars_header::size + star_position::size * star_count;

file_failure read_stars() {
  std::vector<std::uint8_t> bytes(stars_file_size);
  file_failure failure = move_block(load_stars_op, 0, 0, bytes);
  if (failure.failed()) return failure;
  byte_reader in(bytes);
  stars_header header;
  read_record(in, header);
  game_state& g = game();
  g.galaxy_year = header.galaxy_year;
  g.last_maintenance_time = header.last_maintenance_time;
  g.colony_count = header.colony_count;
  read_all<star_position>(in, g.stars);
  // Every planet holds at most one colony.
  if (g.colony_count < 0 || g.colony_count > star_count * planets_per_system) {
    describe_damage(failure, load_stars_op.file, "its colony count is out of range");
  }
  return failure;
}

file_failure read_teams() {
  std::vector<std::uint8_t> bytes(team_record::size * team_count);
  file_failure failure = move_block(load_teams_op, 0, 0, bytes);
  if (failure.failed()) return failure;
  for (std::size_t number = 0; number < team_count; ++number) {
    if (!sound_record<team_record>(
            load_teams_op.file,
            std::span(bytes).subspan(number * team_record::size, team_record::size),
            static_cast<std::int64_t>(number), failure)) {
      return failure;
    }
  }
  byte_reader in(bytes);
  read_all<team_record>(in, game().teams);
  return failure;
}

file_failure build_empty_teams() {
  for (team_record& team : game().teams) {
    team = team_record{};
    team.members.fill(empty_member);
  }
  return try_store_teams();
}

// Lets a start-up builder run; it ends the door itself when it fails.
file_failure run_builder(void (*builder)()) {
  if (builder != nullptr) builder();
  return {};
}

}  // namespace

int player_slots() { return std::clamp(settings().max_players, 0, max_players_limit); }

file_failure try_load_index() {
  return load_or_build(built_file::index, load_index_op.file, read_index, try_create_roster);
}

file_failure try_update_index(const std::function<int()>& change) {
  file_failure failure;
  SharedFile file;
  set_shared_file_path(file, update_index_op.file);
  const int status = open_shared_file(file, update_mode, true, false);
  if (status != file_ok) {
    describe_open(failure, update_index_op, status);
    return failure;
  }
  const file_operation* failed_op = &load_index_op;
  int result = change_index_in(file, change, failed_op);
  if (close_shared_file(file) != file_ok && result == transfer_ok) result = transfer_short;
  if (result == index_damaged) {
    describe_index_damage(failure);
  } else if (result != transfer_ok) {
    describe_transfer(failure, *failed_op, result, 0);
  }
  return failure;
}

file_failure try_store_index() {
  std::vector<std::uint8_t> bytes = index_bytes();
  byte_writer out(bytes);
  write_record(out, index_header{game().roster_created_time});
  write_all<index_entry>(out, used_index());
  return move_block(store_index_op, 0, 0, bytes);
}

file_failure try_create_roster() {
  note_roster_change();
  for (index_entry& entry : used_index()) {
    entry.user_name[0] = '\0';
    entry.captain_name[0] = '\0';
    entry.ship_name[0] = '\0';
  }
  game().roster_created_time = static_cast<std::int32_t>(door_clock().wall_time());
  // The index comes last: while it is missing the next node starts both files again, but an
  // index without its roster would leave every registration failing.
  std::vector<std::uint8_t> bytes(roster_record::size * static_cast<std::size_t>(player_slots()));
  file_failure failure = move_block(create_roster_op, 0, 0, bytes);
  return failure.failed() ? failure : try_store_index();
}

file_failure try_load_roster() {
  file_failure failure = load_record(load_roster_op, game().current_slot, game().roster);
  if (!failure.failed()) remember_roster_read();
  return failure;
}

file_failure try_store_roster() {
  note_roster_change();
  game_state& g = game();
  file_failure failure;
  if (g.roster_read_slot != g.current_slot) {
    failure = store_record(store_roster_op, g.current_slot, g.roster);
  } else {
    failure = update_record<roster_record>(
        load_roster_op, store_roster_op, g.current_slot, [&g](roster_record& on_disk) {
          keep_changes_of_other_nodes(g.roster_read, on_disk, g.roster);
          on_disk = g.roster;
        });
  }
  if (!failure.failed()) remember_roster_read();
  return failure;
}

file_failure try_update_roster(int slot, const std::function<void(roster_record&)>& change) {
  note_roster_change();
  return update_record(load_roster_op, store_roster_op, slot, change);
}

file_failure try_load_roster_of(int slot, roster_record& scratch) {
  const auto copied =
      copied_record(roster_pass_copy.active, roster_pass_copy.bytes, slot, roster_record::size);
  if (copied.empty()) return load_record(load_roster_op, slot, scratch);
  file_failure failure;
  if (sound_record<roster_record>(load_roster_op.file, copied, slot, failure)) {
    scratch = decode<roster_record>(copied);
  }
  return failure;
}

file_failure try_load_colony(int number) {
  if (batch_depth == 0) return load_record(load_colony_op, number, game().colony);
  file_failure failure;
  int result = transfer_ok;
  const auto copied = colony_in_pass(number, result);
  if (!copied.empty()) {
    if (sound_record<colony_record>(load_colony_op.file, copied, number, failure)) {
      game().colony = decode<colony_record>(copied);
    }
    return failure;
  }
  record_bytes<colony_record> bytes{};
  // A whole-file pass holds the file already; a record past its copy locks itself for the read.
  if (result == transfer_ok && !(pass_copy.active && !pass_copy.ranged)) {
    result = hold_record(batch_file, number, colony_record::size);
  }
  if (result == transfer_ok) {
    result = transfer_block(batch_file, load_colony_op, number, colony_record::size, bytes);
  }
  if (result != transfer_ok) {
    describe_transfer(failure, load_colony_op, result, number);
  } else if (sound_record<colony_record>(load_colony_op.file, bytes, number, failure)) {
    game().colony = decode<colony_record>(bytes);
  }
  return failure;
}

file_failure try_store_colony(int number) {
  if (batch_depth == 0) return store_record(store_colony_op, number, game().colony);
  record_bytes<colony_record> bytes = encode(game().colony);
  file_failure failure;
  int result = transfer_ok;
  const auto copied = colony_in_pass(number, result);
  if (copied.empty()) {
    // A store of a record the batch did not load waits for another node's step on it; one it
    // loaded is held already, as is every record of a whole-file pass.
    if (result == transfer_ok && !(pass_copy.active && !pass_copy.ranged)) {
      result = hold_record(batch_file, number, colony_record::size);
    }
    if (result == transfer_ok) {
      result = transfer_block(batch_file, store_colony_op, number, colony_record::size, bytes);
    }
  } else {
    std::copy(bytes.begin(), bytes.end(), copied.begin());
    colony_copy& copy = pass_copy;
    const std::int64_t at = number - copy.first;
    copy.first_changed = copy.first_changed < 0 ? at : std::min(copy.first_changed, at);
    copy.last_changed = std::max(copy.last_changed, at);
    if (copy.write_through) {
      copy.write_through = false;
      result = write_changed_colonies();
    }
  }
  if (result != transfer_ok) describe_transfer(failure, store_colony_op, result, number);
  return failure;
}

file_failure try_load_colonies(std::vector<colony_record>& colonies) {
  const auto count = static_cast<std::size_t>(std::max<int>(game().colony_count, 0));
  std::vector<std::uint8_t> bytes(colony_record::size * count);
  const file_failure failure = move_block(load_colony_op, 0, 0, bytes);
  colonies.clear();
  for (std::size_t at = 0; !failure.failed() && at < bytes.size(); at += colony_record::size) {
    colonies.push_back(decode<colony_record>(std::span(bytes).subspan(at, colony_record::size)));
  }
  return failure;
}

file_failure try_load_colony_owners(std::vector<std::int16_t>& owners) {
  std::vector<colony_record> colonies;
  const file_failure failure = try_load_colonies(colonies);
  owners.clear();
  for (const colony_record& colony : colonies) owners.push_back(colony.owner);
  return failure;
}

namespace {

void end_on_transfer(const file_operation& op, int result) {
  if (result == transfer_ok) return;
  file_failure failure;
  describe_transfer(failure, op, result, 0);
  fatal_error(failure.message);
}

// The records of the open colony file; a size that cannot be read ends the door.
std::int64_t colony_file_records() {
  const std::int64_t size = shared_file_size(batch_file);
  if (size < 0) end_on_transfer(load_colony_op, transfer_short);
  return size / static_cast<std::int64_t>(colony_record::size);
}

void end_colony_pass() {
  if (!pass_copy.active) return;
  const int result = write_changed_colonies();
  let_go_shared_range(batch_file);
  pass_copy = {};
  end_on_transfer(store_colony_op, result);
}

}  // namespace

colony_file_pass::colony_file_pass() {
  if (batch_depth != 1) return;
  const std::int64_t records = colony_file_records();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records) * colony_record::size);
  int result = hold_shared_range(batch_file, 0, bytes.size());
  if (result == transfer_ok) result = read_shared_block(batch_file, 0, bytes.data(), bytes.size());
  end_on_transfer(load_colony_op, result);
  pass_copy = {true, std::move(bytes)};
  pass_copy.file_records = records;
}

colony_file_pass::~colony_file_pass() { end_colony_pass(); }

colony_range_pass::colony_range_pass() {
  if (batch_depth != 1) return;
  pass_copy = {};
  pass_copy.active = true;
  pass_copy.ranged = true;
  pass_copy.file_records = colony_file_records();
}

colony_range_pass::~colony_range_pass() { end_colony_pass(); }

// A roster that cannot be read whole leaves every load to read its own record.
roster_read_pass::roster_read_pass() {
  std::vector<std::uint8_t> bytes(roster_record::size * static_cast<std::size_t>(player_slots()));
  if (!move_block(load_roster_op, 0, 0, bytes).failed())
    roster_pass_copy = {true, std::move(bytes)};
}

roster_read_pass::~roster_read_pass() { roster_pass_copy = {}; }

colony_store_batch::colony_store_batch() {
  if (batch_depth++ > 0) return;
  const int status = open_for(batch_file, store_colony_op);
  file_failure failure;
  if (status != file_ok) {
    describe_open(failure, store_colony_op, status);
  } else if (!check_whole_records(batch_file, store_colony_op, failure)) {
    close_shared_file(batch_file);
  }
  if (failure.failed()) {
    batch_depth = 0;
    fatal_error(failure.message);
  }
}

// Every store flushed and checked its own bytes, so closing has nothing left to report.
colony_store_batch::~colony_store_batch() {
  if (--batch_depth == 0) close_shared_file(batch_file);
}

file_failure try_load_system(int number) {
  return load_record(load_system_op, number, game().system);
}

file_failure try_store_system(int number) {
  return store_record(store_system_op, number, game().system);
}

file_failure try_load_teams() {
  return load_or_build(built_file::teams, load_teams_op.file, read_teams, build_empty_teams);
}

file_failure try_store_teams() {
  std::vector<std::uint8_t> bytes(team_record::size * team_count);
  byte_writer out(bytes);
  write_all<team_record>(out, game().teams);
  return move_block(store_teams_op, 0, 0, bytes);
}

file_failure try_load_angles() {
  return load_or_build(
      built_file::angles, load_angles_op.file,
      [] { return load_record(load_angles_op, 0, game().angles); },
      [] { return run_builder(game().build_angles); });
}

file_failure try_store_angles() { return store_record(store_angles_op, 0, game().angles); }

file_failure try_load_stars() {
  return load_or_build(built_file::stars, load_stars_op.file, read_stars,
                       [] { return run_builder(game().build_galaxy); });
}

file_failure try_store_stars() {
  const game_state& g = game();
  std::vector<std::uint8_t> bytes(stars_file_size);
  byte_writer out(bytes);
  write_record(out, stars_header{g.galaxy_year, g.last_maintenance_time, g.colony_count});
  write_all<star_position>(out, g.stars);
  return move_block(store_stars_op, 0, 0, bytes);
}

void load_index() { end_on(try_load_index()); }
void store_index() { end_on(try_store_index()); }
void update_index(const std::function<int()>& change) { end_on(try_update_index(change)); }
void create_roster() { end_on(try_create_roster()); }
void load_roster() { end_on(try_load_roster()); }
void store_roster() { end_on(try_store_roster()); }
void update_roster(int slot, const std::function<void(roster_record&)>& change) {
  end_on(try_update_roster(slot, change));
}
void load_roster_of(int slot, roster_record& scratch) { end_on(try_load_roster_of(slot, scratch)); }
void load_colony(int number) { end_on(try_load_colony(number)); }
void store_colony(int number) { end_on(try_store_colony(number)); }
void update_colony_record(int number, const std::function<void(colony_record&)>& change) {
  const colony_store_batch one_step;
  load_colony(number);
  change(game().colony);
  store_colony(number);
}
void load_system(int number) { end_on(try_load_system(number)); }
void store_system(int number) { end_on(try_store_system(number)); }
void load_teams() { end_on(try_load_teams()); }
void store_teams() { end_on(try_store_teams()); }
void load_angles() { end_on(try_load_angles()); }
void store_angles() { end_on(try_store_angles()); }
void load_stars() { end_on(try_load_stars()); }
void store_stars() { end_on(try_store_stars()); }
