/*
 * Changes two records of the roster file in one step while both are held. Other nodes' changes are
 * first merged into a copy of the current player's record, then the callback edits that copy and
 * the other player's record. Only when it agrees are both written, and the record in memory
 * follows once the file has closed without an error.
 */
#include "core/roster_pair.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/game_state.h"
#include "core/records_codec.h"
#include "core/roster_merge.h"
#include "door/door.h"

namespace {

constexpr const char* roster_file = "VLRoster.DAT";

std::int64_t offset_of(int slot) {
  return static_cast<std::int64_t>(slot) * static_cast<std::int64_t>(roster_record::size);
}

// The record layer's messages: the file's name, then the open's reason where there is one.
[[noreturn]] void fail(const char* format, const char* detail = "") {
  char message[192];
  std::snprintf(message, sizeof message, format, roster_file, detail);
  fatal_error(message);
}

// Assigns record only after a complete read, so a failed one leaves it as it was.
bool read_slot(SharedFile& file, int slot, roster_record& record) {
  record_bytes<roster_record> bytes{};
  if (read_shared_block(file, offset_of(slot), bytes.data(), bytes.size()) != transfer_ok) {
    return false;
  }
  record = decode<roster_record>(bytes);
  return true;
}

bool write_slot(SharedFile& file, int slot, const roster_record& record) {
  const record_bytes<roster_record> bytes = encode(record);
  return write_shared_block(file, offset_of(slot), bytes.data(), bytes.size()) == transfer_ok;
}

// Keeps other nodes' writers off both records, the lower slot first, so that two steps
// between the same Captains never wait for each other in a circle.
bool hold_both(SharedFile& file, int slot, int other_slot) {
  const auto hold = [&file](int held) {
    return hold_shared_range(file, offset_of(held), roster_record::size) == transfer_ok;
  };
  return hold(std::min(slot, other_slot)) && hold(std::max(slot, other_slot));
}

}  // namespace

bool store_roster_with(
    int other_slot, const std::function<bool(roster_record& mine, roster_record& other)>& change) {
  game_state& g = game();
  SharedFile file;
  set_shared_file_path(file, roster_file);
  set_record_writer(file);
  const int status = open_shared_file(file, open_mode::update, true, false);
  if (status != file_ok) fail("Could not open '%s': %s", file_error_text(status));
  roster_record on_disk;
  roster_record other;
  // Both records are held before either is read; a record read earlier could change on disk before
  // it is written back.
  if (!hold_both(file, g.current_slot, other_slot) || !read_slot(file, g.current_slot, on_disk) ||
      !read_slot(file, other_slot, other)) {
    close_shared_file(file);
    fail("Could not read '%s'.");
  }
  // Works on a copy, so after a refusal g.roster and g.roster_read are both unchanged and a later
  // merge finds the same differences again.
  roster_record mine = g.roster;
  // g.roster_read can serve as the base only if it came from this slot; otherwise the record in
  // memory stands as it is.
  if (g.roster_read_slot == g.current_slot)
    keep_changes_of_other_nodes(g.roster_read, on_disk, mine);
  const bool agreed = change(mine, other);
  const bool written =
      !agreed || (write_slot(file, other_slot, other) && write_slot(file, g.current_slot, mine));
  // The close stands first so that it runs even after a failed write. As fail does not return, the
  // record in memory is not replaced then.
  if (close_shared_file(file) != file_ok || !written) fail("Could not write '%s'.");
  if (agreed) {
    g.roster = mine;
    g.roster_read = mine;
    g.roster_read_slot = g.current_slot;
  }
  return agreed;
}
