/*
 * Prepares veterans to found colonies on free planets, plays their founding flights and checks who
 * owns the planets afterwards. Slots are chosen first, then the seeding makes room in each
 * settler's roster record and parks two ships over each planet. The book learns those planets from
 * the stored world, so it must be opened after the seeding and before a flight. Flights record
 * their attempts in it under its mutex, and the final check compares the stored owners with what
 * the screens told.
 */
#include "tests/e2e/multinode_settlement.h"

#include <algorithm>

#include "core/vocabulary.h"
#include "tests/e2e/multinode_conquest.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

constexpr int settlers_per_planet = 2;
constexpr std::size_t colonies_kept = 5;  // one fewer than a Captain may found

// An index into pilots serves as the roster slot, so both must keep the same order.
std::vector<int> settler_slots(const std::vector<pilot>& pilots) {
  std::vector<int> slots;
  for (std::size_t slot = 0; slot < pilots.size(); ++slot) {
    if (pilots[slot].settler) slots.push_back(static_cast<int>(slot));
  }
  return slots;
}

// The free colonies from the end of the file on, away from the veterans' ones.
std::vector<int> free_colonies(const std::string& colonies, std::size_t wanted) {
  // Walks from the highest number down: three records are tried as 2, 1, 0. It may return fewer
  // than wanted, which the caller has to test.
  std::vector<int> found;
  for (std::size_t n = colonies.size() / colony_record::size; n > 0 && found.size() < wanted;) {
    --n;
    if (decode_at<colony_record>(colonies, colony_offset(static_cast<int>(n))).owner ==
        owner_nobody) {
      found.push_back(static_cast<int>(n));
    }
  }
  return found;
}

// The settler's colonies past the first five go back to nobody, as content as his first one.
void give_up_colonies(std::string& colonies, roster_record& r) {
  const colony_record first = decode_at<colony_record>(colonies, colony_offset(r.colonies[0]));
  for (std::size_t k = colonies_kept; k < r.colonies.size(); ++k) {
    if (r.colonies[k] == no_colony) continue;
    colony_record c = decode_at<colony_record>(colonies, colony_offset(r.colonies[k]));
    c.owner = owner_nobody;
    c.tax_rate = first.tax_rate;
    c.draft_rate = first.draft_rate;
    c.mercenaries = first.mercenaries;
    encode_at(colonies, colony_offset(r.colonies[k]), c);
    // Cleared together with the owner, so the roster and the colony agree.
    r.colonies[k] = no_colony;
  }
}

}  // namespace

// Skips one slot for each raided colony and looks at the next two per colony: 3 raiders make 2
// raided colonies, so slots 2 to 5 are looked at. The list must reach that far; no raiders means
// no settlers.
void choose_settlers(std::vector<pilot>& pilots) {
  const auto raiders =
      std::count_if(pilots.begin(), pilots.end(), [](const pilot& p) { return p.raider; });
  const auto raided = (raiders + 1) / 2;
  for (auto slot = raided; slot < raided + settlers_per_planet * raided; ++slot) {
    pilot& p = pilots[static_cast<std::size_t>(slot)];
    if (p.veteran && !p.raider) p.settler = true;
  }
}

// Changes are made in memory and written once at the end, so a return with false leaves the files
// as they were.
bool seed_settlements(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why) {
  const std::vector<int> settlers = settler_slots(pilots);
  if (settlers.empty()) return true;
  seeded_files files(dir);
  // Picked before any settler gives up colonies, so those are not taken for the free planets.
  // Three settlers need (3 + 1) / 2 = 2 planets; this rounding up holds for two settlers per
  // planet.
  const std::vector<int> planets =
      free_colonies(files.colonies, (settlers.size() + 1) / settlers_per_planet);
  for (std::size_t i = 0; i < settlers.size(); ++i) {
    // Settlers 0 and 1 share the first planet, 2 and 3 the second.
    if (i / settlers_per_planet >= planets.size()) {
      why = "the galaxy has too few free colonies for the settlers";
      return false;
    }
    const int number = planets[i / settlers_per_planet];
    roster_record r = decode_at<roster_record>(files.roster, roster_offset(settlers[i]));
    give_up_colonies(files.colonies, r);
    park_ship_over(r, settlers[i], decode_at<colony_record>(files.colonies, colony_offset(number)),
                   files.systems);
    encode_at(files.roster, roster_offset(settlers[i]), r);
  }
  files.write(dir);
  return true;
}

bool settlement_book::open(const game_dir& dir, const std::vector<pilot>& pilots,
                           std::string& why) {
  const std::lock_guard lock(mutex_);
  for (const int settler : settler_slots(pilots)) {
    const int number = colony_below(dir, settler);
    if (number < 0) {
      why = "the settler's ship is not over a planet";
      return false;
    }
    slot_of_[pilots[static_cast<std::size_t>(settler)].user] = settler;
    colony_of_[settler] = number;
  }
  return true;
}

bool settlement_book::settles(const pilot& who) const {
  const std::lock_guard lock(mutex_);
  return slot_of_.count(who.user) != 0;
}

// Attempts are only appended, so the returned index stays valid. A pilot who is no settler makes
// at() throw; ask settles() first.
int settlement_book::attempt(const pilot& who) {
  const std::lock_guard lock(mutex_);
  attempt_record a;
  a.settler = slot_of_.at(who.user);
  a.colony = colony_of_.at(a.settler);
  attempts_.push_back(a);
  return static_cast<int>(attempts_.size()) - 1;
}

// An attempt whose call was cut short never gets here and stays at maybe.
void settlement_book::ended(int attempt, seen founded) {
  const std::lock_guard lock(mutex_);
  attempts_[static_cast<std::size_t>(attempt)].founded = founded;
}

int settlement_book::foundings() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(attempts_.begin(), attempts_.end(),
                                        [](const auto& a) { return a.founded == seen::yes; }));
}

// Compares each planet's stored owner with the attempts made there. Say settlers 2 and 3 share a
// planet: if 2 surely founded, the owner must be 2 or independent; if 2 is a maybe and 3 was
// refused, nobody is allowed as well.
std::vector<std::string> settlement_book::check(const game_dir& dir) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> findings;
  // Two settlers share a number, and the set keeps the planet from being checked twice.
  std::set<int> planets;
  for (const auto& [settler, number] : colony_of_) planets.insert(number);
  for (const int number : planets) {
    std::set<int> founders, possible;
    for (const attempt_record& a : attempts_) {
      if (a.colony != number || a.founded == seen::no) continue;
      possible.insert(a.settler);
      if (a.founded == seen::yes) founders.insert(a.settler);
    }
    if (founders.size() > 1) {
      findings.push_back("colony " + std::to_string(number) + " was founded by " +
                         std::to_string(founders.size()) + " settlers");
    }
    // A colony founded may have broken away since.
    if (!possible.empty()) possible.insert(owner_independent);
    if (founders.empty()) possible.insert(owner_nobody);
    const int owner = stored_colony(dir, number).owner;
    // With a sure founder, a rival whose attempt is a maybe is in possible but still may not be
    // the owner; the second half rules him out.
    if (possible.count(owner) == 0 ||
        (!founders.empty() && founders.count(owner) == 0 && owner != owner_independent)) {
      findings.push_back("free colony " + std::to_string(number) + " belongs to " +
                         std::to_string(owner) + " against the foundings the run saw");
    }
  }
  return findings;
}

bool take_off(call_steps& steps) {
  steps.press("F");
  return steps.expect({"Welcome to the USS "}, "the flight display") == 0 && steps.think(200);
}

bool settle(call_steps& steps, settlement_book& book, const pilot& who) {
  if (!take_off(steps)) return false;
  // Noted before the keys go out, so a call cut between the founding and its answer leaves a maybe
  // behind.
  const int attempt = book.attempt(who);
  steps.press("col\r");
  const int r = steps.expect(
      {" Colony established.", "Planet must be uninhabited", "A maximum of 6 planets may"},
      "the answer to the founding");
  // Both negative results, fault due and no answer, leave the attempt open. Index 0 is the
  // founding and the other two are refusals.
  if (r < 0) return false;
  book.ended(attempt, r == 0 ? seen::yes : seen::no);
  steps.press("end\r");
  return true;
}

}  // namespace e2e::multinode
