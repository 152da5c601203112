/*
 * Writes the same number into two places of a roster or colony record and later reports records
 * where the two differ. The pair is set inside one locked update, and seeded colonies start with a
 * matching pair. The searches read the stored records back one by one.
 */
#include "tests/e2e/multinode_stamps.h"

#include <cstdio>
#include <cstring>

#include "tests/e2e/multinode_world.h"

namespace e2e::multinode {

bool stamp_roster(const game_dir& dir, int slot, int stamp) {
  return update_roster_locked(dir, slot, [stamp](roster_record& r) {
    for (char* macro : {r.macros[0], r.macros[macro_count - 1]}) {
      std::snprintf(macro, macro_width, "stamp %d", stamp);
    }
  });
}

namespace {

void put_stamp(colony_record& c, int stamp) {
  c.metal_rating = stamp;
  c.construction_share = stamp;
}

}  // namespace

bool stamp_colony(const game_dir& dir, int number, int stamp) {
  return update_colony_locked(dir, number, [stamp](colony_record& c) { put_stamp(c, stamp); });
}

// Gives both fields 0, so a colony never stamped in the run does not count as torn.
void stamp_seeded_colony(colony_record& c) { put_stamp(c, 0); }

std::vector<std::string> torn_colony_records(const game_dir& dir, const std::vector<int>& numbers) {
  std::vector<std::string> findings;
  for (const int number : numbers) {
    const colony_record c = stored_colony(dir, number);
    if (c.metal_rating != c.construction_share) {
      findings.push_back(
          "colony " + std::to_string(number) + " holds parts of two writes: its stamps are " +
          std::to_string(c.metal_rating) + " and " + std::to_string(c.construction_share));
    }
  }
  return findings;
}

std::vector<std::string> torn_roster_records(const game_dir& dir) {
  std::vector<std::string> findings;
  for (int slot = 0; slot < max_players; ++slot) {
    const auto r = read_roster(dir, slot);
    // Slots that cannot be read or have no user name are passed over.
    if (!r || r->user_name[0] == '\0') continue;
    const char* first = r->macros[0];
    const char* last = r->macros[macro_count - 1];
    // The comparison stops at the terminating zero, so leftovers of a longer earlier stamp behind
    // it do not matter.
    if (std::strncmp(first, last, macro_width) != 0) {
      findings.push_back(std::string("the record of ") + r->user_name +
                         " holds parts of two writes: its stamps are \"" + first + "\" and \"" +
                         last + "\"");
    }
  }
  return findings;
}

}  // namespace e2e::multinode
