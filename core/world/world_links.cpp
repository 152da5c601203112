/*
 * Checks that the records of the loaded world refer to one another correctly: pilots to colonies
 * and teams, colonies to planets and owners, planets to colonies, teams to members.
 * check_world_links walks each kind of record and calls one checker for each, which only reads the
 * image and adds to the findings. A file that could not be read left its vector empty, so before
 * indexing another vector or judging a number by it, the checkers test its size. Without that, one
 * lost file would cause a finding for each record that refers to it, or a read past the end.
 */
#include <algorithm>
#include <cstring>

#include "core/vocabulary.h"
#include "core/world/world_image.h"

namespace {

// An out-of-range slot counts as free, so callers may pass any number read from a file. With an
// empty index every slot is free.
bool slot_in_use(const world_image& world, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < world.index.size() &&
         world.index[static_cast<std::size_t>(slot)].user_name[0] != '\0';
}

// Colony numbers are checked only against a colony file that was read whole.
bool colonies_read(const world_image& world) {
  // A count of 0 with no records passes, and any colony number is then reported as not existing. A
  // negative count becomes a huge size, never matches, and so turns these checks off.
  return world.stars_read &&
         world.colonies.size() == static_cast<std::size_t>(world.stars.colony_count);
}

bool lists(const auto& numbers, int number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Needs a slot that is valid in both the roster and the index; check_captains sees to that.
void check_captain(const world_image& world, int slot, world_findings& findings) {
  const roster_record& r = world.roster[static_cast<std::size_t>(slot)];
  const index_entry& entry = world.index[static_cast<std::size_t>(slot)];
  // The comparison stops at the field's size, so a name that fills it without a closing zero is
  // not read past its end.
  if (std::strncmp(r.user_name, entry.user_name, sizeof r.user_name) != 0) {
    findings.add("VLRoster.DAT", "slot %d belongs to another user than VLIndex.DAT says", slot);
  }
  // no_system and no_planet are themselves allowed, hence > here where the colony check uses >=.
  if (r.ship.system < 0 || r.ship.system > no_system || r.ship.planet < 0 ||
      r.ship.planet > no_planet) {
    findings.add("VLRoster.DAT", "slot %d: the ship is at star %d planet %d, out of range", slot,
                 r.ship.system, r.ship.planet);
  }
  for (const std::int16_t number : r.colonies) {
    // With one colony in the file only number 0 exists, so a listed 7 is reported; no_colony marks
    // an unused place.
    if (number != no_colony && colonies_read(world) &&
        (number < 0 || static_cast<std::size_t>(number) >= world.colonies.size())) {
      findings.add("VLRoster.DAT", "slot %d lists colony %d, which does not exist", slot, number);
    }
  }
}

void check_captains(const world_image& world, world_findings& findings) {
  // The sizes differ when just one of the two files could be read. Comparing slots would then
  // index past the end of the empty one.
  if (world.roster.size() != world.index.size()) return;
  for (int slot = 0; slot < static_cast<int>(world.index.size()); ++slot) {
    if (slot_in_use(world, slot)) check_captain(world, slot, findings);
  }
}

// A player in the game holds the colony list in memory (a conquest adds to it there) and
// stores it when leaving, so only the list of a player who is not in the game must be current.
bool owner_list_on_disk(const world_image& world, int slot) {
  // The slot must be in use: that puts it inside the index, and equal sizes then put it inside the
  // roster. When the roster was not read the answer is false, and the owner's list is not judged.
  return world.roster.size() == world.index.size() &&
         world.roster[static_cast<std::size_t>(slot)].in_use == 0;
}

void check_colony(const world_image& world, int number, world_findings& findings) {
  const colony_record& c = world.colonies[static_cast<std::size_t>(number)];
  if (c.number != number) {
    findings.add("VLColony.DAT", "record %d carries the number %d", number, c.number);
  }
  // The planet is looked up only if this test finds the place in range, because system and planet
  // serve as indexes below. Star 1000 is reported here and goes no further.
  if (c.system < 0 || c.system >= star_count || c.planet < 0 || c.planet >= planets_per_system) {
    findings.add("VLColony.DAT", "colony %d is at star %d planet %d, out of range", number,
                 c.system, c.planet);
  } else if (world.systems.size() == star_count) {
    const planet_entry& planet = world.systems[static_cast<std::size_t>(c.system)]
                                     .planets[static_cast<std::size_t>(c.planet)];
    // The link must hold both ways. If colony 0 says planet 2 while planet 1 names it, planet 2 is
    // the one found not to name it.
    if (planet.exists == 0 || planet.colony != number) {
      findings.add("VLColony.DAT", "colony %d: star %d planet %d does not name it in VLPlanet.DAT",
                   number, c.system, c.planet);
    }
  }
  // An owner of 0 or more is a player's slot; any other value must be one of the three named
  // owners.
  if (c.owner >= 0) {
    // This must come before the roster lookup, which relies on the slot being in range.
    if (!slot_in_use(world, c.owner)) {
      findings.add("VLColony.DAT", "colony %d belongs to slot %d, which is free", number, c.owner);
    } else if (owner_list_on_disk(world, c.owner) &&
               !lists(world.roster[static_cast<std::size_t>(c.owner)].colonies, number)) {
      findings.add("VLColony.DAT", "colony %d belongs to slot %d, whose roster does not list it",
                   number, c.owner);
    }
  } else if (c.owner != owner_nobody && c.owner != owner_independent && c.owner != owner_imperial) {
    findings.add("VLColony.DAT", "colony %d has the unknown owner %d", number, c.owner);
  }
}

void check_system(const world_image& world, int number, world_findings& findings) {
  const star_system& system = world.systems[static_cast<std::size_t>(number)];
  if (system.number != number) {
    findings.add("VLPlanet.DAT", "record %d carries the star number %d", number, system.number);
  }
  for (int p = 0; p < planets_per_system; ++p) {
    const planet_entry& planet = system.planets[static_cast<std::size_t>(p)];
    // On a planet that does not exist the colony number means nothing, so it is not judged.
    if (planet.exists == 0 || planet.colony == no_colony || !colonies_read(world)) continue;
    if (planet.colony < 0 || static_cast<std::size_t>(planet.colony) >= world.colonies.size()) {
      findings.add("VLPlanet.DAT", "star %d planet %d names colony %d, which does not exist",
                   number, p, planet.colony);
    }
  }
}

void check_team(const world_image& world, int number, world_findings& findings) {
  const team_record& team = world.teams[static_cast<std::size_t>(number)];
  // The first member is the leader and must be a pilot in use, so an empty place here is not
  // skipped as it is below.
  if (!slot_in_use(world, team.members[0])) {
    findings.add("VLTeams.DAT", "team %d: the leader's slot %d is free or out of range", number,
                 team.members[0]);
  }
  for (const std::int16_t member : team.members) {
    // Other members in free slots are passed over without a finding; only the leader's slot has to
    // be in use.
    if (member == empty_member || !slot_in_use(world, member)) continue;
    // If team 0 lists Bob, whose entry holds no_team, the finding says that his entry names team
    // 20.
    if (world.index[static_cast<std::size_t>(member)].team != number) {
      findings.add("VLTeams.DAT", "team %d lists slot %d, whose index entry names team %d", number,
                   member, world.index[static_cast<std::size_t>(member)].team);
    }
  }
}

void check_index_team(const world_image& world, int slot, world_findings& findings) {
  const std::int16_t team = world.index[static_cast<std::size_t>(slot)].team;
  // A pilot without a team has nothing to check, and no_team must not be used as an index into the
  // teams.
  if (team == no_team) return;
  if (team < 0 || team > no_team) {
    findings.add("VLIndex.DAT", "slot %d names the team %d, out of range", slot, team);
  } else if (world.teams.size() == team_count &&
             (world.teams[static_cast<std::size_t>(team)].name[0] == '\0' ||
              !lists(world.teams[static_cast<std::size_t>(team)].members, slot))) {
    // A team without a name counts as not listing the pilot, even if the slot is among its
    // members.
    findings.add("VLIndex.DAT", "slot %d names team %d, which does not list it", slot, team);
  }
}

void check_teams(const world_image& world, world_findings& findings) {
  for (int slot = 0; slot < static_cast<int>(world.index.size()); ++slot) {
    if (slot_in_use(world, slot)) check_index_team(world, slot, findings);
  }
  for (int number = 0; number < static_cast<int>(world.teams.size()); ++number) {
    // A record without a name is an unused team, whose members are not checked.
    if (world.teams[static_cast<std::size_t>(number)].name[0] != '\0') {
      check_team(world, number, findings);
    }
  }
}

}  // namespace

// The order of the calls sets the order of the findings within each file; the checks do not depend
// on one another.
void check_world_links(const world_image& world, world_findings& findings) {
  check_captains(world, findings);
  for (int number = 0; number < static_cast<int>(world.systems.size()); ++number) {
    check_system(world, number, findings);
  }
  for (int number = 0; number < static_cast<int>(world.colonies.size()); ++number) {
    check_colony(world, number, findings);
  }
  check_teams(world, findings);
}
