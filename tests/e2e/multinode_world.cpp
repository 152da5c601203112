/*
 * Builds the game directory that a many-node run plays in, and reads or changes its files while
 * nodes use them. Seeding starts from a configuration, lets the program build the world, and then
 * puts the veterans into the index, roster and colony files before docks, raids and settlements
 * are added. The veterans' files are replaced whole and without a lock, so seeding has to be over
 * before the first node starts. The functions for use during a run open the data files through the
 * game's own shared-file calls and close them before they return, so no lock outlives a call.
 */
#include "tests/e2e/multinode_world.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "door/door.h"
#include "door/messages/message_index.h"
#include "tests/e2e/multinode_conquest.h"
#include "tests/e2e/multinode_dock.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

constexpr open_mode read_mode = open_mode::read;
constexpr open_mode update_mode = open_mode::update;
constexpr std::int16_t unowned = -1;
// Where VLStars.DAT holds the four-byte time that rewind_maintenance_clock sets back.
constexpr std::size_t maintenance_time_offset = 2;

// Pads the number to two digits: "Veteran" and 3 give "Veteran 03".
std::string numbered(const char* stem, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d", stem, n);
  return text;
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool replace_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

template <std::size_t N>
void set_text(char (&field)[N], const std::string& text) {
  // Cuts the text to N - 1 characters and ends it with a NUL, so a name too long for its field is
  // shortened and cannot run into the next one.
  std::snprintf(field, N, "%s", text.c_str());
}

void make_unruly(colony_record& c, double troops) {
  c.tax_rate = 100.0;
  c.draft_rate = 100.0;
  c.mercenaries = troops;
}

// Gives the veteran of slot the next unowned colonies from colony number next on.
bool give_colonies(std::string& colonies, int slot, std::size_t& next, roster_record& r) {
  const std::size_t count = colonies.size() / colony_record::size;
  const auto a_while_ago = static_cast<std::int32_t>(std::time(nullptr) - 3600);
  for (int k = 0; k < colonies_per_veteran; ++k) {
    // next is shared by all veterans and only moves forward, so no colony is given twice. With
    // colony 1 owned and 0 and 2 free, the first turn takes 0 and the second skips 1 and takes 2.
    while (next < count &&
           decode_at<colony_record>(colonies, next * colony_record::size).owner != unowned) {
      ++next;
    }
    // The colonies given so far are already changed in the buffer; the caller drops that buffer on
    // false, and the file stays as it was.
    if (next == count) return false;
    colony_record c = decode_at<colony_record>(colonies, next * colony_record::size);
    c.owner = static_cast<std::int16_t>(slot);
    c.last_update = a_while_ago;
    // The first colony keeps its rates and troops as built. The later ones become unruly with one
    // entry of rebel_troops each, so that table needs at least colonies_per_veteran - 1 entries.
    if (k > 0) make_unruly(c, rebel_troops[k - 1]);
    encode_at(colonies, next * colony_record::size, c);
    // Ownership is stored on both sides, in the colony's owner and in the captain's list, and the
    // two have to agree.
    r.colonies[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(next);
    ++next;
  }
  return true;
}

roster_record veteran_record(const pilot& p) {
  roster_record r;
  set_text(r.user_name, upper(p.user));
  set_text(r.last_call_date, "Jan 01 1904");
  // Places that give_colonies leaves unfilled must not stay 0, because 0 is the number of a real
  // colony.
  r.colonies.fill(no_colony);
  r.bank_credits = veteran_bank;
  r.ship.hulls = 3;
  return r;
}

bool seed_veterans(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why) {
  // The three files are changed in memory and written only when every veteran has his colonies, so
  // running out of colonies leaves the files untouched.
  std::string index = read_bytes(dir, "VLIndex.DAT");
  std::string roster = read_bytes(dir, "VLRoster.DAT");
  std::string colonies = read_bytes(dir, "VLColony.DAT");
  // Slots are addressed by plain multiplication below. The exact sizes show that the files hold
  // max_players records, so the offset of a slot under max_players lies inside them.
  if (index.size() != index_header::size + index_entry::size * max_players ||
      roster.size() != roster_record::size * max_players) {
    why = "the roster files were not built for " + std::to_string(max_players) + " players";
    return false;
  }
  std::size_t next_colony = 0;
  // Stops at the first pilot who is no veteran. Veterans therefore have to lead the list, and a
  // veteran's place in it is his slot.
  for (std::size_t slot = 0; slot < pilots.size() && pilots[slot].veteran; ++slot) {
    const pilot& p = pilots[slot];
    index_entry entry;
    set_text(entry.user_name, upper(p.user));
    set_text(entry.captain_name, p.captain);
    set_text(entry.ship_name, p.ship);
    entry.team = no_team;
    encode_at(index, index_header::size + slot * index_entry::size, entry);
    roster_record r = veteran_record(p);
    if (!give_colonies(colonies, static_cast<int>(slot), next_colony, r)) {
      why = "the galaxy has too few colonies for the veterans";
      return false;
    }
    encode_at(roster, slot * roster_record::size, r);
  }
  if (!replace_file(dir / "VLIndex.DAT", index) || !replace_file(dir / "VLRoster.DAT", roster) ||
      !replace_file(dir / "VLColony.DAT", colonies)) {
    why = "the seeded files could not be written";
    return false;
  }
  return true;
}

// Opens path under the game's sharing rules; the file is closed again by the caller.
bool open_locked(SharedFile& file, const std::string& path, open_mode mode) {
  return set_shared_file_path(file, path.c_str()) &&
         open_shared_file(file, mode, true, false) == file_ok;
}

}  // namespace

// Veterans come first, as seed_veterans needs, and each group counts from 1: two veterans and one
// recruit give Veteran 01, Veteran 02, Recruit 01.
std::vector<pilot> make_pilots(int veterans, int recruits) {
  std::vector<pilot> pilots;
  for (int n = 1; n <= veterans; ++n) {
    pilots.push_back(
        {numbered("Veteran", n), numbered("Admiral", n), numbered("Bastion", n), true});
  }
  for (int n = 1; n <= recruits; ++n) {
    pilots.push_back({numbered("Recruit", n), numbered("Cadet", n), numbered("Comet", n), false});
  }
  return pilots;
}

// These limits are the same constants by which this code later computes the sizes of the index,
// the roster and the message index, so file and constants have to change together.
void write_configuration(const game_dir& dir) {
  dir.write_file("VOIDLNCR.CFG", "MAX_PLAYERS = " + std::to_string(max_players) +
                                     "\r\nMAX_MESSAGES = " + std::to_string(max_messages) +
                                     "\r\nUPDATE_THRESHOLD = 5\r\nCOMPUTER_ENEMIES = 15\r\n");
}

bool seed_world(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why) {
  write_configuration(dir);
  door_session builder(game_options(dir, {"-R"}));
  // The program must have ended before its files are replaced, and a status other than 0 stops the
  // seeding with its screen as the reason.
  if (builder.wait_exit(60s) != 0) {
    why = "building the world failed:\n" + builder.dump();
    return false;
  }
  // The steps run from left to right and the first failure skips the rest, leaving its reason in
  // why.
  return seed_veterans(dir, pilots, why) && seed_docks(dir, why) && seed_raids(dir, pilots, why) &&
         seed_settlements(dir, pilots, why);
}

std::optional<std::string> read_locked(const game_dir& dir, const std::string& file,
                                       std::int64_t offset, std::size_t size) {
  SharedFile shared;
  if (!open_locked(shared, (dir / file).string(), read_mode)) return std::nullopt;
  std::string bytes(size, '\0');
  const bool read = read_shared_block(shared, offset, bytes.data(), size) == transfer_ok;
  // Closed before the result is looked at, so a failed read does not leave the file open. The
  // caller gets nullopt for a failed open and a failed read alike.
  close_shared_file(shared);
  if (!read) return std::nullopt;
  return bytes;
}

std::optional<roster_record> read_roster(const game_dir& dir, int slot) {
  const auto bytes =
      read_locked(dir, "VLRoster.DAT", static_cast<std::int64_t>(slot) * roster_record::size,
                  roster_record::size);
  if (!bytes) return std::nullopt;
  return decode_at<roster_record>(*bytes, 0);
}

namespace {

// Record number of file changed in one step while the writer's lock keeps every node out.
template <game_record R>
bool update_locked(const game_dir& dir, const char* file, int number,
                   const std::function<void(R&)>& change) {
  SharedFile shared;
  if (!open_locked(shared, (dir / file).string(), update_mode)) return false;
  const auto offset = static_cast<std::int64_t>(number) * static_cast<std::int64_t>(R::size);
  record_bytes<R> bytes{};
  bool done = read_shared_block(shared, offset, bytes.data(), bytes.size()) == transfer_ok;
  if (done) {
    // The change is applied to the record as it stands in the file now, read under the same lock,
    // so fields it does not touch keep what the nodes stored last.
    R record = decode<R>(bytes);
    change(record);
    bytes = encode(record);
    done = write_shared_block(shared, offset, bytes.data(), bytes.size()) == transfer_ok;
  }
  // The close comes first in the condition on purpose: with done in front, a failed read or write
  // would skip it and leave the file open.
  return close_shared_file(shared) == file_ok && done;
}

}  // namespace

bool update_roster_locked(const game_dir& dir, int slot,
                          const std::function<void(roster_record&)>& change) {
  return update_locked<roster_record>(dir, "VLRoster.DAT", slot, change);
}

bool update_colony_locked(const game_dir& dir, int number,
                          const std::function<void(colony_record&)>& change) {
  return update_locked<colony_record>(dir, "VLColony.DAT", number, change);
}

colony_record stored_colony(const game_dir& dir, int number) {
  const auto bytes =
      read_locked(dir, "VLColony.DAT", static_cast<std::int64_t>(number) * colony_record::size,
                  colony_record::size);
  // A failed read gives a default-made record instead of an error, so callers cannot tell the two
  // apart from the result.
  return bytes ? decode_at<colony_record>(*bytes, 0) : colony_record{};
}

std::optional<index_entry> read_index_entry(const game_dir& dir, int slot) {
  const auto bytes = read_locked(
      dir, "VLIndex.DAT", static_cast<std::int64_t>(index_header::size + index_entry::size * slot),
      index_entry::size);
  if (!bytes) return std::nullopt;
  return decode_at<index_entry>(*bytes, 0);
}

int slot_of(const game_dir& dir, const std::string& user) {
  // The whole index is read in one locked block, so the search sees one state of it even while
  // players register.
  const auto bytes =
      read_locked(dir, "VLIndex.DAT", 0, index_header::size + index_entry::size * max_players);
  if (!bytes) return -1;
  for (int slot = 0; slot < max_players; ++slot) {
    const auto entry = decode_at<index_entry>(
        *bytes, index_header::size + index_entry::size * static_cast<std::size_t>(slot));
    // An empty name marks a place without a player and is passed over. Case is ignored because
    // veterans are stored in capitals: "Veteran 01" finds "VETERAN 01".
    if (entry.user_name[0] != '\0' && strcasecmp(entry.user_name, user.c_str()) == 0) return slot;
  }
  // The same -1 as for an unreadable index, so it does not prove that the user is absent.
  return -1;
}

bool rewind_maintenance_clock(const game_dir& dir) {
  SharedFile stars;
  if (!open_locked(stars, (dir / "VLStars.DAT").string(), update_mode)) return false;
  const auto day_ago = static_cast<std::uint32_t>(std::time(nullptr) - 86400);
  std::uint8_t bytes[4];
  // Stored with the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(day_ago >> (8 * i));
  const bool written =
      write_shared_block(stars, maintenance_time_offset, bytes, sizeof bytes) == transfer_ok;
  return close_shared_file(stars) == file_ok && written;
}

namespace {

// The message base's directory as the program spelled it on disk. Found once for all its files:
// each lookup of a name in another case reads the whole game directory, which holds an entry
// for every node.
std::string messages_directory(const game_dir& dir) {
  const std::string name = dir.path().string() + "/messages";
  char resolved[256];
  // When the name cannot be resolved the plain spelling is returned, and a later open or existence
  // test deals with it.
  return resolve_dos_path(name.c_str(), resolved, sizeof resolved) ? resolved : name;
}

// The path of a message-base file: "VLMsgs.idx" for slot -1, else "VLMsgs.<slot>".
std::string message_file(const std::string& directory, int slot) {
  const std::string name =
      directory + "/VLMsgs." + (slot < 0 ? std::string("idx") : std::to_string(slot));
  char resolved[256];
  return resolve_dos_path(name.c_str(), resolved, sizeof resolved) ? resolved : name;
}

}  // namespace

message_base_view read_message_base(const game_dir& dir) {
  message_base_view view;
  // The index writer's lock, held until the texts are read too, keeps every node's change of
  // the base out of the view: a deletion removes a text before it stores the index.
  const std::string directory = messages_directory(dir);
  SharedFile index;
  if (!open_locked(index, message_file(directory, -1), update_mode)) return view;
  std::vector<std::uint8_t> bytes(message_index_size(max_messages));
  const bool read = read_shared_block(index, 0, bytes.data(), bytes.size()) == transfer_ok;
  if (!read) {
    close_shared_file(index);
    return view;
  }
  // Set only once the whole index has been read, which tells an unreadable base from an empty one.
  view.readable = true;
  // The first four bytes of the index, low byte first: 2C 01 00 00 gives 300.
  for (int i = 0; i < 4; ++i)
    view.next_number |= std::uint32_t{bytes[static_cast<std::size_t>(i)]} << (8 * i);
  // One header and one text are added on each turn, even for unused entries, so entries[i] and
  // texts[i] belong together.
  for (int i = 0; i < max_messages; ++i) {
    const message_header entry = decode_message_header(
        bytes.data() + message_index_prefix + message_header_size * static_cast<std::size_t>(i));
    view.entries.push_back(entry);
    std::optional<std::string> text;
    if (entry.slot != 0) {
      // The header counts text files from 1 and keeps 0 for none, while the file names count from
      // 0: slot 5 is VLMsgs.4.
      const std::filesystem::path path = message_file(directory, entry.slot - 1);
      // Without a file the text stays nullopt, so a header whose text is gone differs from one
      // whose text is empty.
      if (std::filesystem::exists(path)) text = read_bytes(dir, path.string());
    }
    view.texts.push_back(text);
  }
  close_shared_file(index);
  return view;
}

}  // namespace e2e::multinode
