#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/records_codec.h"
#include "door/door.h"
#include "tests/e2e/harness.h"

// The game directory of a many-node run: a world the real program built, players seeded into
// it, and reads of its files that take the game's own locks, so a read made while nodes play
// never sees a record half written.
namespace e2e::multinode {

inline constexpr int max_players = 100;
inline constexpr int max_messages = 500;
inline constexpr double veteran_bank = 100000.0;

// How a veteran's colonies are set up: the first one content, the others unruly (they revolt
// at every maintenance pass) and guarded by these many troops. Each revolt costs the guards
// some troops and the colony some colonists, so the colonies break away one after another
// over the passes: the first at once, the last after some thirty passes or never.
inline constexpr double rebel_troops[] = {0.0,    300.0,  600.0,  1000.0, 1300.0, 1650.0,
                                          1850.0, 1950.0, 2040.0, 2090.0, 2120.0};
inline constexpr int colonies_per_veteran = 1 + static_cast<int>(std::size(rebel_troops));

// A player of the run. Veterans are in the files before any node starts, with colonies and
// money in the bank but no ship; recruits register through the game.
struct pilot {
  std::string user;  // as the drop file gives it
  std::string captain;
  std::string ship;
  bool veteran = false;
  bool raider = false;   // starts with a ship over a colony to take (multinode_conquest.h)
  bool settler = false;  // starts with a ship over a free planet (multinode_settlement.h)
};

std::vector<pilot> make_pilots(int veterans, int recruits);

// The configuration of every run: room for max_players players and max_messages messages,
// the shortest update period (flights end sooner) and the most computer ships to meet.
void write_configuration(const game_dir& dir);

// Writes the configuration, lets the real program build the world (a -R run) and writes the
// veterans into the index, the roster and their colonies. False with a reason when it fails.
bool seed_world(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why);

// The record of type R that starts at offset in bytes, decoded by the game's own codec.
template <game_record R>
R decode_at(const std::string& bytes, std::size_t offset) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
  return decode<R>(std::span<const std::uint8_t>(data, R::size));
}

// Writes record over the bytes from offset on, encoded by the game's own codec.
template <game_record R>
void encode_at(std::string& bytes, std::size_t offset, const R& record) {
  const record_bytes<R> encoded = encode(record);
  bytes.replace(offset, R::size, reinterpret_cast<const char*>(encoded.data()), R::size);
}

// Whole records as the game stored them, read under the game's locks; empty when the file or
// the record is not there.
std::optional<std::string> read_locked(const game_dir& dir, const std::string& file,
                                       std::int64_t offset, std::size_t size);
std::optional<roster_record> read_roster(const game_dir& dir, int slot);
std::optional<index_entry> read_index_entry(const game_dir& dir, int slot);
// The colony as stored, or an empty record when it cannot be read.
colony_record stored_colony(const game_dir& dir, int number);
// Changes one slot's record in one step under the writer's lock, as another node would.
bool update_roster_locked(const game_dir& dir, int slot,
                          const std::function<void(roster_record&)>& change);
bool update_colony_locked(const game_dir& dir, int number,
                          const std::function<void(colony_record&)>& change);
// The slot registered for user (ignoring case), or -1.
int slot_of(const game_dir& dir, const std::string& user);

// Sets the time of the last maintenance pass a day back, as if the night had come, so the
// next -M run makes a full pass.
bool rewind_maintenance_clock(const game_dir& dir);

// The message base as it stands: the next number, every index entry (live or not) and the
// text of each live entry's slot file (empty when it is missing).
struct message_base_view {
  std::uint32_t next_number = 0;
  std::vector<message_header> entries;
  std::vector<std::optional<std::string>> texts;  // per entry, for the live ones
  bool readable = false;
};
message_base_view read_message_base(const game_dir& dir);

}  // namespace e2e::multinode
