/*
 * Checks the world files a finished run leaves in a game directory and gathers every disagreement
 * as one line of text. check_world decodes the files once into world_files, and the separate
 * checks then compare those copies with each other, with the message ledger and with what the run
 * expected of each player. Slot, team and colony numbers serve as positions in the decoded
 * vectors, so a failed load ends the check before anything is indexed. The log, the leftover files
 * and the game's own world check are looked at after that.
 */
#include "tests/e2e/multinode_check.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>

#include "core/vocabulary.h"
#include "tests/e2e/multinode_flight.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

constexpr double ship_price = 10000.0;

// Formats findings printf-style and appends them to a vector it only refers to, so the vector must
// outlive it. check_world also pushes to that same vector directly, which keeps findings of both
// kinds in the order they were made.
class finding_list {
 public:
  explicit finding_list(std::vector<std::string>& out) : out_(out) {}
  // The format attribute counts the implicit object as argument 1, so the format string is 2 and
  // the values start at 3.
  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 255 characters is cut off, not overrun; long text such as log entries therefore
    // goes to the vector directly.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    out_.emplace_back(text);
  }

 private:
  std::vector<std::string>& out_;
};

// Decodes back-to-back records from offset on. A partial record at the end is dropped without
// notice: with 10-byte records, 25 bytes give two. Callers that care check the length first.
template <game_record R>
std::vector<R> records_of(const std::string& bytes, std::size_t offset = 0) {
  std::vector<R> records;
  for (std::size_t at = offset; at + R::size <= bytes.size(); at += R::size) {
    records.push_back(decode_at<R>(bytes, at));
  }
  return records;
}

// The files as they lie on disk, decoded with the game's own codec.
struct world_files {
  // Index and roster entries at the same position belong to the same player slot.
  std::vector<index_entry> index;
  std::vector<roster_record> roster;
  std::vector<star_system> systems;
  // Position n should hold the colony whose own number is n; check_colonies verifies that.
  std::vector<colony_record> colonies;
  std::vector<team_record> teams;
  stars_header stars;
};

bool load_files(const game_dir& dir, world_files& w, finding_list& found) {
  // These lengths are fixed by the game's constants. The colony file is not among them because its
  // length depends on a count stored in VLStars.DAT. VLAngles.DAT is checked for length only and
  // never decoded.
  const struct {
    const char* name;
    std::size_t size;
  } expected[] = {{"VLIndex.DAT", index_header::size + index_entry::size * max_players},
                  {"VLRoster.DAT", roster_record::size * max_players},
                  {"VLStars.DAT", stars_header::size + star_position::size * star_count},
                  {"VLPlanet.DAT", star_system::size * star_count},
                  {"VLTeams.DAT", team_record::size * team_count},
                  {"VLAngles.DAT", angle_tables::size}};
  bool whole = true;
  for (const auto& file : expected) {
    std::error_code error;
    const auto size = std::filesystem::file_size(dir / file.name, error);
    // On an error the returned size means nothing, so the error is tested first. The loop goes on
    // after a bad file so that one run reports them all.
    if (error || size != file.size) {
      found.add("%s is %s long instead of %zu bytes", file.name,
                error ? "not there or not" : std::to_string(size).c_str(), file.size);
      whole = false;
    }
  }
  // The vectors filled below are indexed by slot, team and system without further bounds checks,
  // which holds only because the lengths were exact.
  if (!whole) return false;
  w.index = records_of<index_entry>(read_bytes(dir, "VLIndex.DAT"), index_header::size);
  w.roster = records_of<roster_record>(read_bytes(dir, "VLRoster.DAT"));
  w.systems = records_of<star_system>(read_bytes(dir, "VLPlanet.DAT"));
  w.teams = records_of<team_record>(read_bytes(dir, "VLTeams.DAT"));
  const std::string stars = read_bytes(dir, "VLStars.DAT");
  // The length check above guarantees one full header, so front() has an element to return.
  w.stars = records_of<stars_header>(stars.substr(0, stars_header::size)).front();
  const std::string colonies = read_bytes(dir, "VLColony.DAT");
  // A negative colony count becomes a huge size in the cast and is reported as a mismatch too.
  if (colonies.size() != colony_record::size * static_cast<std::size_t>(w.stars.colony_count)) {
    found.add("VLColony.DAT holds %zu bytes for %d colonies", colonies.size(),
              w.stars.colony_count);
    return false;
  }
  w.colonies = records_of<colony_record>(colonies);
  return true;
}

// An empty user name marks a free slot; the checks skip such slots in both the index and the
// roster.
bool used(const index_entry& entry) { return entry.user_name[0] != '\0'; }

void check_names(const world_files& w, finding_list& found) {
  std::map<std::string, int> users, captains, ships;
  for (int slot = 0; slot < max_players; ++slot) {
    const index_entry& entry = w.index[static_cast<std::size_t>(slot)];
    if (!used(entry)) continue;
    std::string user = entry.user_name;
    // User names are compared without regard to case, so "Bob" and "BOB" collide, while captain
    // and ship names must match exactly to count as shared.
    std::transform(user.begin(), user.end(), user.begin(), ::toupper);
    for (auto [names, name] :
         {std::pair{&users, user}, std::pair{&captains, std::string(entry.captain_name)},
          std::pair{&ships, std::string(entry.ship_name)}}) {
      if (name.empty()) found.add("slot %d has an empty name", slot);
      // A failed emplace leaves the first holder in the map, so at(name) gives the earlier slot
      // for the finding.
      if (!names->emplace(name, slot).second) {
        found.add("slots %d and %d share the name \"%s\"", names->at(name), slot, name.c_str());
      }
    }
    const roster_record& r = w.roster[static_cast<std::size_t>(slot)];
    if (strcasecmp(r.user_name, entry.user_name) != 0) {
      found.add("slot %d: the index names %s, the roster %s", slot, entry.user_name, r.user_name);
    }
    if (r.in_use != 0) found.add("%s is still marked in use", entry.user_name);
    if (r.graphics_mode < 0 || r.graphics_mode > 2 || r.menu_style > 1) {
      found.add("%s has display settings %d/%d", entry.user_name, r.graphics_mode, r.menu_style);
    }
  }
}

// A team's members, as the team record lists them; the slots in range, each once.
std::set<int> members_of(const team_record& team, int number, finding_list& found) {
  std::set<int> members;
  for (const std::int16_t member : team.members) {
    if (member == empty_member) continue;
    // Only members in range enter the set, which lets check_teams use them as index positions
    // without testing again. The insert comes last so that a bad number is never added.
    if (member < 0 || member >= max_players || !members.insert(member).second) {
      found.add("team %d lists member %d out of range or twice", number, member);
    }
  }
  return members;
}

// Every member's team number, the team's record and the index agree; names and flags unique.
void check_teams(const world_files& w, finding_list& found) {
  std::map<std::string, int> names, flags;
  for (int number = 0; number < team_count; ++number) {
    const team_record& team = w.teams[static_cast<std::size_t>(number)];
    const std::set<int> members = members_of(team, number, found);
    // A team without a name counts as unused. It must have no members, and it skips the uniqueness
    // test, where several empty names would otherwise collide.
    if (team.name[0] == '\0') {
      if (!members.empty())
        found.add("team %d has no name but %zu members", number, members.size());
      continue;
    }
    for (auto [seen, text] :
         {std::pair{&names, std::string(team.name)}, std::pair{&flags, std::string(team.flag)}}) {
      if (!seen->emplace(text, number).second) {
        found.add("teams %d and %d share \"%s\"", seen->at(text), number, text.c_str());
      }
    }
    for (const int member : members) {
      const index_entry& entry = w.index[static_cast<std::size_t>(member)];
      if (!used(entry) || entry.team != number) {
        found.add("team %d lists slot %d, whose index names team %d", number, member, entry.team);
      }
    }
  }
  for (int slot = 0; slot < max_players; ++slot) {
    const index_entry& entry = w.index[static_cast<std::size_t>(slot)];
    if (!used(entry) || entry.team == no_team) continue;
    // This is the reverse direction of the loop above: from the player to the team. The range
    // tests must come first because they guard the lookup in the team vector.
    const bool listed =
        entry.team >= 0 && entry.team < team_count &&
        std::count(w.teams[static_cast<std::size_t>(entry.team)].members.begin(),
                   w.teams[static_cast<std::size_t>(entry.team)].members.end(), slot) == 1;
    if (!listed) found.add("%s is on team %d, which does not list it", entry.user_name, entry.team);
  }
}

// T is deduced from both arguments and must agree, hence the casts to int where the record's
// fields are passed.
template <class T>
bool allowed(const std::set<T>& values, T value) {
  return values.count(value) != 0;
}

// Compares one player's stored records with the range of outcomes the run allows. With booked set
// the bank balance is left out here, since the credit ledger checks balances instead.
void check_player(const world_files& w, const player_expectation& p, bool booked,
                  finding_list& found) {
  int slot = -1;
  for (int s = 0; s < max_players; ++s) {
    const index_entry& entry = w.index[static_cast<std::size_t>(s)];
    if (used(entry) && strcasecmp(entry.user_name, p.who.user.c_str()) == 0) slot = s;
  }
  const char* user = p.who.user.c_str();
  // registration::maybe passes either way; only a certain yes or no can be contradicted.
  if ((slot >= 0 && p.registered == registration::no) ||
      (slot < 0 && p.registered == registration::yes)) {
    found.add("%s is %sregistered against what the run saw", user, slot >= 0 ? "" : "not ");
  }
  // Without a slot there is no roster record to compare, so an allowed absence ends the check
  // here.
  if (slot < 0) return;
  const roster_record& r = w.roster[static_cast<std::size_t>(slot)];
  // Hull points other than zero are what counts as owning a ship.
  const bool has_ship = r.ship.hull_points != 0;
  if (!allowed(p.graphics, static_cast<int>(r.graphics_mode)) ||
      !allowed(p.expert, static_cast<int>(r.menu_style)) || !allowed(p.has_ship, has_ship)) {
    found.add("%s lost a stored change: graphics %d, expert %d, ship %d", user, r.graphics_mode,
              r.menu_style, has_ship ? 1 : 0);
  }
  if (r.total_calls < p.fewest_calls || r.total_calls > p.most_calls) {
    found.add("%s has %d calls, the run made %d to %d", user, r.total_calls, p.fewest_calls,
              p.most_calls);
  }
  // A veteran pays for every ship from the bank until it runs dry.
  bool paid = booked;
  // Any ship count in the range may explain the balance. With 1 to 2 ships a veteran may hold
  // veteran_bank less 10000 or less 20000, never below zero; anyone else must hold exactly zero.
  for (int ships = p.fewest_ships; ships <= p.most_ships; ++ships) {
    paid = paid || r.bank_credits ==
                       (p.who.veteran ? std::max(0.0, veteran_bank - ships * ship_price) : 0.0);
  }
  if (!paid) {
    found.add("%s has %.2f credits in the bank after %d to %d ships", user, r.bank_credits,
              p.fewest_ships, p.most_ships);
  }
}

bool finite_amounts(const colony_record& c) {
  for (const double amount : {c.colonists, c.mercenaries, c.metals, c.housing, c.loan_left, c.taxes,
                              c.living_standard, c.metal_ores}) {
    // Rejects infinities as well as NaN, which a plain range comparison could let through.
    if (!std::isfinite(amount)) return false;
  }
  return true;
}

void check_colonies(const world_files& w, finding_list& found) {
  // Maps each colony to the first slot that lists it. A second listing, by the same player or
  // another, fails to insert and is reported; the second pass uses the map to find owned colonies
  // that no roster lists.
  std::map<int, int> holder;
  for (int slot = 0; slot < max_players; ++slot) {
    if (!used(w.index[static_cast<std::size_t>(slot)])) continue;
    for (const std::int16_t number : w.roster[static_cast<std::size_t>(slot)].colonies) {
      if (number == no_colony) continue;
      if (number < 0 || number >= w.stars.colony_count || !holder.emplace(number, slot).second) {
        found.add("colony %d is listed twice or does not exist (slot %d)", number, slot);
        continue;
      }
      if (w.colonies[static_cast<std::size_t>(number)].owner != slot) {
        found.add("slot %d lists colony %d, which belongs to %d", slot, number,
                  w.colonies[static_cast<std::size_t>(number)].owner);
      }
    }
  }
  for (std::size_t n = 0; n < w.colonies.size(); ++n) {
    const colony_record& c = w.colonies[n];
    // The record must sit at its own number, and the planet it names must point back to it. The
    // range tests on system and planet come before the lookup they protect.
    const bool placed = c.number == static_cast<std::int16_t>(n) && c.system >= 0 &&
                        c.system < star_count && c.planet >= 0 && c.planet < planets_per_system &&
                        w.systems[static_cast<std::size_t>(c.system)]
                                .planets[static_cast<std::size_t>(c.planet)]
                                .colony == c.number;
    // Owners from -1 to -3 are accepted as holders that are not players, so they need no roster
    // listing.
    if (!placed || !finite_amounts(c) || c.owner < -3) {
      found.add("colony record %zu does not decode to a colony of its planet", n);
    } else if (c.owner >= 0 && holder.count(c.number) == 0) {
      found.add("colony %zu belongs to slot %d, whose roster does not list it", n, c.owner);
    }
  }
}

// Returns -1 for a place off the map. The stored colony number is returned unchecked, so callers
// must still test its range.
int colony_at(const world_files& w, int system, int planet) {
  if (system < 0 || system >= star_count || planet < 0 || planet >= planets_per_system) return -1;
  return w.systems[static_cast<std::size_t>(system)]
      .planets[static_cast<std::size_t>(planet)]
      .colony;
}

// Each colony that broke away was reported once to the player it left, and every report of
// independence names a colony that is free now and off that player's list.
void check_revolt_reports(const world_files& w, const message_ledger& ledger,
                          const std::set<int>& seeded_rebels, finding_list& found) {
  std::map<int, int> reports;
  for (const auto& [number, message] : ledger.messages()) {
    revolt_report report;
    // The header kinds are tested before the text is parsed, and only then does report hold values
    // to read.
    if (message.header.from_kind != kind_hyperwave_channels ||
        message.header.to_kind != kind_captain || !read_revolt_report(message, report) ||
        !report.independence) {
      continue;
    }
    const int colony = colony_at(w, report.system, report.planet);
    // Both the colony and the addressee come from message data, so both are bounded before they
    // index the colony and roster vectors.
    if (colony < 0 || colony >= static_cast<int>(w.colonies.size()) || message.header.to < 0 ||
        message.header.to >= max_players) {
      found.add("message %u reports a revolt on no colony", number);
      continue;
    }
    ++reports[colony];
    const auto& listed = w.roster[static_cast<std::size_t>(message.header.to)].colonies;
    if (w.colonies[static_cast<std::size_t>(colony)].owner != owner_independent ||
        std::find(listed.begin(), listed.end(), colony) != listed.end()) {
      found.add("colony %d broke away (message %u) but is still held", colony, number);
    }
  }
  for (const int colony : seeded_rebels) {
    const bool free = w.colonies[static_cast<std::size_t>(colony)].owner == owner_independent;
    const int count = reports.count(colony) != 0 ? reports.at(colony) : 0;
    // A free colony needs exactly one report and a held one none: free with two reports is a
    // finding, and so is held with one.
    if (count != (free ? 1 : 0)) {
      found.add("colony %d is %s and was reported free %d times", colony, free ? "free" : "held",
                count);
    }
  }
}

// The unruly colonies the veterans were given: still taxed in full, or free since (nothing
// but a revolt makes a colony free).
std::set<int> seeded_rebels(const world_files& w) {
  std::set<int> rebels;
  for (std::size_t n = 0; n < w.colonies.size(); ++n) {
    const colony_record& c = w.colonies[n];
    // Works from the final files, so a colony is recognised by its exact 100 percent tax rate or
    // by being independent now. Every free colony is thus included, and one that broke away
    // unreported is caught.
    if (c.tax_rate == 100.0 || c.owner == owner_independent) rebels.insert(static_cast<int>(n));
  }
  return rebels;
}

// A login found its player's colony list and the colony file disagreeing, as a node killed
// between a colony's store and its lists' leaves them.
constexpr const char* settled_list_message = "Colony list of ";

bool expected_log_message(const std::string& message) {
  static const char* const expected[] = {"Error: Loss of carrier.",
                                         "You are already logged in on another node.",
                                         "Maintenance was already executed ",
                                         "In-use flag of ",
                                         settled_list_message,
                                         "Player's ship destroyed because of unauthorized exit"};
  // rfind with position 0 can match only at the start, which makes it a prefix test; whatever
  // follows, such as a name, may vary.
  return std::any_of(std::begin(expected), std::end(expected),
                     [&](const char* start) { return message.rfind(start, 0) == 0; });
}

}  // namespace

namespace {

// Splits the log at blank lines and drops the first line of each entry, so the prefixes are
// matched against the message itself. An entry of a single line is kept whole.
std::vector<std::string> log_messages(const game_dir& dir) {
  std::vector<std::string> messages;
  const std::string log = read_bytes(dir, "VOIDLNCR.ERR");
  for (std::size_t start = 0; start < log.size();) {
    std::size_t end = log.find("\r\n\r\n", start);
    if (end == std::string::npos) end = log.size();
    const std::string entry = log.substr(start, end - start);
    const std::size_t body = entry.find("\r\n");
    messages.push_back(body == std::string::npos ? entry : entry.substr(body + 2));
    // Skips the four separator bytes. After the last entry this runs past the end of the log,
    // which ends the loop.
    start = end + 4;
  }
  return messages;
}

}  // namespace

std::vector<std::string> unexpected_log_entries(const game_dir& dir) {
  std::vector<std::string> entries;
  for (const std::string& message : log_messages(dir)) {
    if (!expected_log_message(message)) entries.push_back("error log: " + message);
  }
  return entries;
}

int settled_colony_lists(const game_dir& dir) {
  const std::vector<std::string> messages = log_messages(dir);
  return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
    return m.rfind(settled_list_message, 0) == 0;
  }));
}

std::vector<std::string> leftover_files(const game_dir& dir) {
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = item.path().filename().string();
    // Matches ".~" anywhere in the name, in subdirectories too.
    if (name.find(".~") != std::string::npos) left.push_back("left behind: " + name);
  }
  return left;
}

// The sysop's own world check must find the world the nodes left sound.
void sysop_world_check(const game_dir& dir, std::vector<std::string>& out) {
  // Starts the game on the directory itself and takes a nonzero exit as damage, with its output as
  // the finding. check_world calls it last, after its own reads.
  spawn_options options = game_options(dir, {"-C"});
  options.stdio = stdio_kind::pipes;
  door_session check(options);
  if (check.wait_exit() != 0) out.push_back("voidlncr -C finds damage:\n" + check.raw());
}

std::vector<std::string> check_world(const game_dir& dir,
                                     const std::vector<player_expectation>& players,
                                     message_ledger& ledger, credit_ledger* credits) {
  std::vector<std::string> out;
  finding_list found(out);
  world_files w;
  // Only the load findings are returned in this case; the message ledger has not taken the
  // messages either.
  if (!load_files(dir, w, found)) return out;
  check_names(w, found);
  check_teams(w, found);
  for (const player_expectation& p : players) check_player(w, p, credits != nullptr, found);

  check_colonies(w, found);
  for (auto& finding : check_flights(dir, players)) out.push_back(std::move(finding));
  // The ledger must take the message base before the credit and revolt checks, which both read
  // from it.
  ledger.take(read_message_base(dir), out);
  if (credits != nullptr) credits->check(dir, ledger, out);
  check_revolt_reports(w, ledger, seeded_rebels(w), found);
  for (auto& entry : unexpected_log_entries(dir)) out.push_back(std::move(entry));
  for (auto& file : leftover_files(dir)) out.push_back(std::move(file));
  sysop_world_check(dir, out);
  return out;
}

}  // namespace e2e::multinode
