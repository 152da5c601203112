/*
 * Loads the world's data files for the check and collects faults as findings, so one bad file does
 * not stop the look at the others. Each file is first held against the exact size its layout
 * gives, and nothing is decoded from one that is missing or does not fit. The order of reading
 * matters: the star header gives the number of colonies, and the index tells whether a missing
 * team file is a fault.
 */
#include <algorithm>
#include <span>

#include "core/records_check.h"
#include "core/world/world_file_bytes.h"
#include "core/world/world_image.h"

namespace {

// A file's layout: a header of fixed size, then count records of record_size bytes.
struct file_layout {
  const char* name;
  std::size_t header;
  // Must not be zero, since sized_file divides by it.
  std::size_t record_size;
  std::size_t count;
  // The game builds the file afresh, losing nothing, when it is missing (or, for a colony file
  // that would hold no colony, never needs it).
  bool rebuilt_when_missing = false;
};

// The file's bytes when it is there and exactly the size its layout gives, else nothing.
std::vector<std::uint8_t> sized_file(const file_layout& layout, world_findings& findings) {
  world_file file = read_world_file(layout.name);
  if (!file.present) {
    if (!layout.rebuilt_when_missing) findings.add(layout.name, "the file is missing");
    return {};
  }
  const std::uintmax_t expected = layout.header + layout.record_size * layout.count;
  if (file.size == expected) return std::move(file.bytes);
  // For a file shorter than its header the unsigned subtraction would wrap, so the body counts as
  // 0. As 0 divides evenly too, the next test asks for the full header again. With a header of 10
  // and records of 20, a file of 70 bytes is reported as 3 records, one of 75 only by its length.
  const std::uintmax_t body = file.size >= layout.header ? file.size - layout.header : 0;
  if (file.size >= layout.header && body % layout.record_size == 0) {
    findings.add(layout.name, "holds %ju records of %zu bytes where %zu are expected",
                 body / layout.record_size, layout.record_size, layout.count);
  } else {
    findings.add(layout.name, "is %ju bytes long where %ju are expected", file.size, expected);
  }
  return {};
}

// The records of a file read whole, each checked for what it can hold.
template <game_record R>
std::vector<R> checked_records(const char* name, std::span<const std::uint8_t> bytes,
                               std::size_t offset, std::size_t count, int slots,
                               world_findings& findings) {
  std::vector<R> records = decode_records<R>(bytes, offset, count);
  for (std::size_t n = 0; n < records.size(); ++n) {
    const auto place = record_place{static_cast<std::int64_t>(n), slots};
    // A record with a fault is noted but stays in the list: leaving it out would shift the later
    // ones away from their slot numbers.
    if (const char* fault = record_fault<R>(bytes.subspan(offset + n * R::size, R::size), place)) {
      findings.add(name, "record %zu: %s", n, fault);
    }
  }
  return records;
}

void check_angles(world_findings& findings) {
  const std::vector<std::uint8_t> bytes =
      sized_file({"VLAngles.DAT", 0, angle_tables::size, 1, true}, findings);
  if (bytes.empty()) return;
  if (const char* fault = angle_tables_fault(decode<angle_tables>(bytes))) {
    findings.add("VLAngles.DAT", "%s", fault);
  }
}

void read_stars(world_image& world, world_findings& findings) {
  const std::vector<std::uint8_t> bytes =
      sized_file({"VLStars.DAT", stars_header::size, star_position::size, star_count}, findings);
  if (bytes.empty()) return;
  world.stars = decode<stars_header>(bytes);
  // Set only once the size has matched, so read_colonies can tell a count that was read from one
  // that was not.
  world.stars_read = true;
  if (world.stars.colony_count < 0) {
    findings.add("VLStars.DAT", "the colony count %d is negative", world.stars.colony_count);
  }
}

void read_colonies(world_image& world, world_findings& findings) {
  // Without a usable count there is no size to expect, and a negative one would become a huge
  // number in the cast below.
  if (!world.stars_read || world.stars.colony_count < 0) return;
  const auto count = static_cast<std::size_t>(world.stars.colony_count);
  const std::vector<std::uint8_t> bytes =
      sized_file({"VLColony.DAT", 0, colony_record::size, count, count == 0}, findings);
  world.colonies =
      checked_records<colony_record>("VLColony.DAT", bytes, 0, count, world.slots, findings);
}

// A roster that is missing, empty or all zero bytes counts as holding nobody, so it does not make
// a missing index a fault.
bool holds_players(const world_file& roster) {
  return std::any_of(roster.bytes.begin(), roster.bytes.end(), [](std::uint8_t b) { return b; });
}

bool names_a_team(const std::vector<index_entry>& index) {
  return std::any_of(index.begin(), index.end(), [](const index_entry& entry) {
    return entry.user_name[0] != '\0' && entry.team >= 0 && entry.team < team_count;
  });
}

// The index and the roster are made together at the first login; until then neither is there.
void read_roster_files(world_image& world, world_findings& findings) {
  const auto slots = static_cast<std::size_t>(world.slots);
  // Both files are probed before either is checked, because each one's absence is a fault only
  // when the other is built. With an index but no roster, the roster's layout gets false and a
  // finding follows; with neither, nothing is noted.
  const bool index_built = read_world_file("VLIndex.DAT").present;
  const bool roster_built = holds_players(read_world_file("VLRoster.DAT"));
  const std::vector<std::uint8_t> index = sized_file(
      {"VLIndex.DAT", index_header::size, index_entry::size, slots, !roster_built}, findings);
  world.index = checked_records<index_entry>("VLIndex.DAT", index, index_header::size, slots,
                                             world.slots, findings);
  const std::vector<std::uint8_t> roster =
      sized_file({"VLRoster.DAT", 0, roster_record::size, slots, !index_built}, findings);
  world.roster =
      checked_records<roster_record>("VLRoster.DAT", roster, 0, slots, world.slots, findings);
}

}  // namespace

world_image read_world_image(const game_settings& s, world_findings& findings) {
  world_image world;
  world.slots = s.max_players;
  read_roster_files(world, findings);
  read_stars(world, findings);
  const std::vector<std::uint8_t> systems =
      sized_file({"VLPlanet.DAT", 0, star_system::size, star_count}, findings);
  world.systems =
      checked_records<star_system>("VLPlanet.DAT", systems, 0, star_count, world.slots, findings);
  read_colonies(world, findings);
  // A missing team file is a fault only when a named player in the index has a valid team, so the
  // index must be read by now.
  const std::vector<std::uint8_t> teams = sized_file(
      {"VLTeams.DAT", 0, team_record::size, team_count, !names_a_team(world.index)}, findings);
  world.teams =
      checked_records<team_record>("VLTeams.DAT", teams, 0, team_count, world.slots, findings);
  check_angles(findings);
  return world;
}
