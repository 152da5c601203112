#include "tests/e2e/multinode_conquest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/vocabulary.h"
#include "tests/e2e/multinode_stamps.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

constexpr double bought_ship_price = 10000.0;
constexpr int raiders_per_colony = 2;
constexpr std::int32_t a_week = 7 * 86400;
constexpr double seeded_taxes = 25000.0;
constexpr double loan_payment = 100.0;

std::size_t system_offset(int number) {
  return static_cast<std::size_t>(number) * star_system::size;
}

std::vector<int> raider_slots(const std::vector<pilot>& pilots) {
  std::vector<int> slots;
  for (std::size_t slot = 0; slot < pilots.size(); ++slot) {
    if (pilots[slot].raider) slots.push_back(static_cast<int>(slot));
  }
  return slots;
}

// Raiders go in pairs over the first colonies of the first veterans.
int owner_raided_by(const std::vector<int>& raiders, int raider) {
  const auto at = std::find(raiders.begin(), raiders.end(), raider) - raiders.begin();
  return static_cast<int>(at) / raiders_per_colony;
}

// Two guns and a few troops: the first attack has something to fight, and wins. Out of the
// economy its taxes stay as they are until a holder collects them.
void hold_lightly(colony_record& c) {
  c.taxes = seeded_taxes;
  c.surface_guns = 2.0;
  c.fighters = 0.0;
  c.mercenaries = 20.0;
  c.last_update = static_cast<std::int32_t>(std::time(nullptr)) + a_week;
}

// The raider gives up his first colony, to have room for the one he takes.
void make_room(std::string& colonies, roster_record& r) {
  const int given_up = r.colonies[0];
  colony_record c = decode_at<colony_record>(colonies, colony_offset(given_up));
  c.owner = owner_nobody;
  encode_at(colonies, colony_offset(given_up), c);
  r.colonies[0] = no_colony;
}

bool is_conquest_transcript(const seen_message& m, const std::string& place,
                            const std::string& attacker) {
  if (m.header.from_kind != kind_hyperwave_channels || m.header.to_kind != kind_captain ||
      m.lines.size() < 2 || m.lines[0].find(place) == std::string::npos ||
      m.lines[1] != "attacked by Captain " + attacker + "!  Transcript follows:") {
    return false;
  }
  return std::find(m.lines.begin(), m.lines.end(), "The enemy has conquered the colony.") !=
         m.lines.end();
}

std::string owners_text(const std::set<int>& owners) {
  std::string text;
  for (const int owner : owners) text += (text.empty() ? "" : ", ") + std::to_string(owner);
  return "{" + text + "}";
}

}  // namespace

std::size_t colony_offset(int number) {
  return static_cast<std::size_t>(number) * colony_record::size;
}
std::size_t roster_offset(int slot) { return static_cast<std::size_t>(slot) * roster_record::size; }

seeded_files::seeded_files(const game_dir& dir)
    : roster(read_bytes(dir, "VLRoster.DAT")),
      colonies(read_bytes(dir, "VLColony.DAT")),
      systems(read_bytes(dir, "VLPlanet.DAT")) {}

void seeded_files::write(const game_dir& dir) const {
  dir.write_file("VLRoster.DAT", roster);
  dir.write_file("VLColony.DAT", colonies);
}

ship_record assault_ship(std::int16_t system, std::int16_t planet) {
  ship_record s;
  s.system = system;
  s.planet = planet;
  s.object_type = 1;
  s.fuel_tanks = 2;
  s.fuel = 500000;
  s.hulls = 3;
  s.hull_points = 300;
  s.shield_power = 30000;
  s.engine_power = 2400;
  s.max_warp = 800;
  s.torpedo_tubes = {0, 255, 255, 255};
  s.missile_launchers = {0, 255, 255};
  s.barge_planet = -1;
  s.fighters = 200;
  s.mercenaries = 2000;
  return s;
}

void choose_raiders(std::vector<pilot>& pilots) {
  const auto veterans =
      std::count_if(pilots.begin(), pilots.end(), [](const pilot& p) { return p.veteran; });
  for (auto slot = veterans - veterans / 4; slot < veterans; ++slot) {
    pilots[static_cast<std::size_t>(slot)].raider = true;
  }
}

bool seed_raids(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why) {
  const std::vector<int> raiders = raider_slots(pilots);
  if (raiders.empty()) return true;
  seeded_files files(dir);
  for (const int raider : raiders) {
    const int owner = owner_raided_by(raiders, raider);
    if (pilots[static_cast<std::size_t>(owner)].raider) {
      why = "too few veterans for the raiders to raid";
      return false;
    }
    const int number = decode_at<roster_record>(files.roster, roster_offset(owner)).colonies[0];
    colony_record target = decode_at<colony_record>(files.colonies, colony_offset(number));
    hold_lightly(target);
    stamp_seeded_colony(target);
    encode_at(files.colonies, colony_offset(number), target);
    roster_record r = decode_at<roster_record>(files.roster, roster_offset(raider));
    make_room(files.colonies, r);
    park_ship_over(r, raider, target, files.systems);
    encode_at(files.roster, roster_offset(raider), r);
  }
  files.write(dir);
  return true;
}

double seeded_bank(const pilot& p) {
  if (!p.veteran) return 0.0;
  return veteran_bank - (p.raider || p.settler ? bought_ship_price : 0.0);
}

void park_ship_over(roster_record& r, int slot, const colony_record& c,
                    const std::string& systems) {
  const planet_entry planet = decode_at<star_system>(systems, system_offset(c.system))
                                  .planets[static_cast<std::size_t>(c.planet)];
  r.ship = assault_ship(c.system, c.planet);
  r.ship.x = planet.x;
  r.ship.y = planet.y;
  r.ship.owner = static_cast<std::int16_t>(slot);
  r.bank_credits -= bought_ship_price;
}

int colony_below(const game_dir& dir, int slot) {
  const auto r = read_roster(dir, slot);
  if (!r || r->ship.system < 0 || r->ship.system >= star_count || r->ship.planet < 0 ||
      r->ship.planet >= planets_per_system) {
    return -1;
  }
  const auto system =
      read_locked(dir, "VLPlanet.DAT", static_cast<std::int64_t>(system_offset(r->ship.system)),
                  star_system::size);
  if (!system) return -1;
  return decode_at<star_system>(*system, 0)
      .planets[static_cast<std::size_t>(r->ship.planet)]
      .colony;
}

bool conquest_book::open(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why) {
  if (!settlements_.open(dir, pilots, why)) return false;
  const std::lock_guard lock(mutex_);
  dir_ = &dir;
  for (std::size_t slot = 0; slot < pilots.size() && pilots[slot].veteran; ++slot) {
    slot_of_[pilots[slot].user] = static_cast<int>(slot);
    captain_of_[static_cast<int>(slot)] = pilots[slot].captain;
  }
  for (const int raider : raider_slots(pilots)) {
    const int number = colony_below(dir, raider);
    if (number < 0) {
      why = "the raider's ship is not over a colony";
      return false;
    }
    target& t = targets_[number];
    t.first_owner = stored_colony(dir, number).owner;
    t.parties.insert({t.first_owner, raider});
    colony_of_[raider] = number;
  }
  return true;
}

bool conquest_book::takes_colonies(const pilot& who) const {
  if (settlements_.settles(who)) return true;
  const std::lock_guard lock(mutex_);
  const auto slot = slot_of_.find(who.user);
  return slot != slot_of_.end() && colony_of_.count(slot->second) != 0;
}

void conquest_book::call_began(const pilot& who) {
  const std::lock_guard lock(mutex_);
  const auto slot = slot_of_.find(who.user);
  if (slot != slot_of_.end()) ++calls_in_progress_[slot->second];
}

void conquest_book::call_ended(const pilot& who) {
  const std::lock_guard lock(mutex_);
  const auto slot = slot_of_.find(who.user);
  if (slot == slot_of_.end()) return;
  --calls_in_progress_[slot->second];
  for (attempt_record& a : attempts_) {
    if (a.attacker == slot->second && a.closed == 0) a.closed = ++clock_;
  }
}

std::vector<int> conquest_book::targets() const {
  const std::lock_guard lock(mutex_);
  std::vector<int> numbers;
  numbers.reserve(targets_.size());
  for (const auto& [number, t] : targets_) numbers.push_back(number);
  return numbers;
}

colony_record conquest_book::raided_colony(const pilot& who) const {
  int number = -1;
  {
    const std::lock_guard lock(mutex_);
    number = colony_of_.at(slot_of_.at(who.user));
  }
  // Read without the book's lock: the file's lock may keep the read waiting.
  return stored_colony(*dir_, number);
}

int conquest_book::attempt(const pilot& who) {
  const std::lock_guard lock(mutex_);
  attempt_record a;
  a.attacker = slot_of_.at(who.user);
  a.colony = colony_of_.at(a.attacker);
  a.opened = ++clock_;
  attempts_.push_back(a);
  return static_cast<int>(attempts_.size()) - 1;
}

void conquest_book::ended(int attempt, seen conquered) {
  const std::lock_guard lock(mutex_);
  attempt_record& a = attempts_[static_cast<std::size_t>(attempt)];
  a.closed = ++clock_;
  a.conquered = conquered;
  if (conquered != seen::yes) return;
  ++conquests_;
  std::set<int> defenders = owners_before(a.colony, &a);
  defenders.erase(a.attacker);
  const bool in_game =
      !defenders.empty() && std::all_of(defenders.begin(), defenders.end(), [this](int defender) {
        return calls_in_progress_[defender] > 0;
      });
  conquests_in_game_ += in_game ? 1 : 0;
}

int conquest_book::conquests() const {
  const std::lock_guard lock(mutex_);
  return conquests_;
}

int conquest_book::conquests_of_players_in_game() const {
  const std::lock_guard lock(mutex_);
  return conquests_in_game_;
}

// Who may hold the colony just before the attempt `before` took it, or at the end (nullptr).
// The holder is whoever took it last before that moment: an attempt that may have succeeded
// and may have come first, unless a sure one surely came between; with no sure one surely
// before, the first owner may still hold it.
std::set<int> conquest_book::owners_before(int colony, const attempt_record* before) const {
  const auto may_precede = [before](const attempt_record& a) {
    return before == nullptr || a.opened < before->closed || before->closed == 0;
  };
  const auto surely_precedes = [before](const attempt_record& a) {
    return a.conquered == seen::yes && (before == nullptr || a.closed < before->opened);
  };
  std::vector<const attempt_record*> candidates, sure;
  for (const attempt_record& a : attempts_) {
    if (&a == before || a.colony != colony || a.conquered == seen::no) continue;
    if (may_precede(a)) candidates.push_back(&a);
    if (surely_precedes(a)) sure.push_back(&a);
  }
  std::set<int> owners;
  for (const attempt_record* a : candidates) {
    const bool overtaken =
        a->closed != 0 && std::any_of(sure.begin(), sure.end(), [a](const attempt_record* s) {
          return s->opened > a->closed;
        });
    if (!overtaken) owners.insert(a->attacker);
  }
  if (sure.empty()) owners.insert(targets_.at(colony).first_owner);
  return owners;
}

// A conquered colony is its owner's alone and its port closed to others (its troops are not
// looked at: the owner may trade them at its dock).
void conquest_book::check_colony(int number, const colony_record& c,
                                 std::vector<std::string>& findings) const {
  const std::set<int> owners = owners_before(number, nullptr);
  if (owners.count(c.owner) == 0) {
    findings.push_back("colony " + std::to_string(number) + " belongs to " +
                       std::to_string(c.owner) + ", but the attacks on it leave it to one of " +
                       owners_text(owners));
    return;
  }
  if (c.owner != targets_.at(number).first_owner && c.port_access != port_owner_only) {
    findings.push_back("conquered colony " + std::to_string(number) + " has port access " +
                       std::to_string(c.port_access));
  }
}

// Each conquest told its defender, a player who held the colony then, in one transcript.
void conquest_book::check_transcripts(int number, const colony_record& c,
                                      const message_ledger& ledger,
                                      std::vector<std::string>& findings) const {
  const target& t = targets_.at(number);
  const std::string place =
      "(Star " + std::to_string(c.system) + ", Planet " + std::to_string(c.planet) + ") has been";
  for (const int attacker : t.parties) {
    if (attacker == t.first_owner) continue;
    int sure = 0, possible = 0, told = 0;
    std::set<int> defenders;
    for (const attempt_record& a : attempts_) {
      if (a.colony != number || a.attacker != attacker || a.conquered == seen::no) continue;
      sure += a.conquered == seen::yes ? 1 : 0;
      ++possible;
      defenders.merge(owners_before(number, &a));
    }
    defenders.erase(attacker);
    for (const auto& [message, m] : ledger.messages()) {
      if (!is_conquest_transcript(m, place, captain_of_.at(attacker))) continue;
      ++told;
      if (defenders.count(m.header.to) == 0) {
        findings.push_back("message " + std::to_string(message) + " tells " +
                           std::to_string(m.header.to) + " of a conquest of colony " +
                           std::to_string(number) + " by " + std::to_string(attacker) +
                           ", which took it from one of " + owners_text(defenders));
      }
    }
    if (told < sure || told > possible) {
      findings.push_back("slot " + std::to_string(attacker) + " took colony " +
                         std::to_string(number) + " at least " + std::to_string(sure) +
                         " and at most " + std::to_string(possible) +
                         " times, its defenders were told of " + std::to_string(told));
    }
  }
}

std::vector<std::string> conquest_book::check(const game_dir& dir,
                                              const message_ledger& ledger) const {
  std::vector<std::string> findings = settlements_.check(dir);
  const std::lock_guard lock(mutex_);
  for (const auto& [number, t] : targets_) {
    const colony_record c = stored_colony(dir, number);
    check_colony(number, c, findings);
    check_transcripts(number, c, ledger, findings);
  }
  return findings;
}

namespace {

// Waits for the end of a report and leaves it; false when the call ended first.
bool leave_report(call_steps& steps) {
  if (steps.expect({page_end}, "the end of the report") != 0) return false;
  steps.press("\r");
  return true;
}

// The landing, booked from before the troops are sent until the screen tells how it went or
// the call ends.
bool occupy(call_steps& steps, conquest_book& book, const pilot& who) {
  const int attempt = book.attempt(who);
  steps.press("occ a\r");
  const int r = steps.expect({"You have conquered the colony.", page_end, "This is your colony",
                              "You must have air", "that many troops", "fit into each fighter"},
                             "the answer to the landing");
  if (r < 0) return false;
  if (r > 0) {
    book.ended(attempt, seen::no);
    return r != 1 || leave_report(steps);
  }
  // Until the report ends the colony may not be stored yet: the attempt stays open until the
  // process is gone.
  if (steps.expect({page_end}, "the end of the landing report") != 0) return false;
  book.ended(attempt, seen::yes);
  if (steps.since_last_key().find("You have the maximum number of") != std::string::npos) {
    steps.note("a raider with room in his list abandoned the colony he took");
  }
  return leave_report(steps);
}

// The whole number the screen shows in front of text since the last key.
double shown_amount(const call_steps& steps, const char* text) {
  const std::string shown = steps.since_last_key();
  const std::size_t end = shown.find(text);
  const std::size_t start = shown.find_last_not_of("0123456789", end - 1) + 1;
  return std::strtod(shown.substr(start, end - start).c_str(), nullptr);
}

// A change of the ship's credits the screen may have shown. A step that changes nothing is not
// booked: no record could tell it from its absence, and its branches would stay open for the
// rest of the run.
void book_ship_change(credit_ledger& credits, const pilot& who, double amount) {
  if (amount != 0.0) credits.may_change(who.user, {ship_gains(amount)});
}

// The taxes of the colony below, booked as the screen shows them collected; none when another
// holder took them first, nothing when the colony is not his, and what the colony held before
// the command when the call ends before the answer.
bool collect_taxes(call_steps& steps, const conquest_book& book, credit_ledger& credits,
                   const pilot& who) {
  const double held = std::floor(book.raided_colony(who).taxes);
  steps.press("tax\r");
  const char* collected_text = " credits collected";
  const int r = steps.expect({collected_text, "You do not own them"}, "the answer to TAX");
  if (r < 0) book_ship_change(credits, who, held);
  if (r != 0) return r > 0;
  const double collected = shown_amount(steps, collected_text);
  if (collected != held && collected != 0.0) {
    steps.note("TAX collected " + std::to_string(collected) + " credits of a colony that held " +
               std::to_string(held));
  }
  book_ship_change(credits, who, collected);
  if (collected > 0.0) credits.count_tax();
  return true;
}

// Part of the colony's loan paid from the ship's credits, booked as the screen shows it: what
// the colony owed when that is less, nothing when the ship lacks the credits or the colony is
// not his, and the payment the loan allowed before the command when the call ends before the
// answer.
bool pay_loan(call_steps& steps, const conquest_book& book, credit_ledger& credits,
              const pilot& who) {
  const double due = std::min(loan_payment, book.raided_colony(who).loan_left);
  steps.press("pay " + std::to_string(static_cast<long>(loan_payment)) + "\r");
  const char* paid_text = " credits payed";
  const int r =
      steps.expect({paid_text, "Invalid amount", "You do not own them"}, "the answer to PAY");
  if (r < 0) book_ship_change(credits, who, -due);
  if (r != 0) return r > 0;
  if (shown_amount(steps, paid_text) != std::round(due)) {
    steps.note("PAY took " + std::to_string(shown_amount(steps, paid_text)) +
               " credits for a loan that allowed " + std::to_string(due));
  }
  book_ship_change(credits, who, -due);
  credits.count_loan_payment();
  return true;
}

// A raider's flight: an attack for air superiority over his colony, the landing, the taxes and
// part of the loan of a colony he holds, and home.
bool raid(call_steps& steps, conquest_book& book, credit_ledger* credits, const pilot& who) {
  if (!take_off(steps)) return false;
  steps.press("att a\r");
  const int air = steps.expect({"You have air superiority.", page_end, "This is your colony",
                                "that many fighters", "Attack aborted"},
                               "the answer to the attack");
  if (air < 0) return false;
  if (air <= 1 && !leave_report(steps)) return false;
  if (air == 0 && (!steps.think(200) || !occupy(steps, book, who))) return false;
  if (credits != nullptr &&
      (!collect_taxes(steps, book, *credits, who) || !pay_loan(steps, book, *credits, who))) {
    return false;
  }
  steps.press("end\r");
  return true;
}

}  // namespace

bool take_colony(call_steps& steps, conquest_book& book, credit_ledger* credits, const pilot& who) {
  if (book.settlements().settles(who)) return settle(steps, book.settlements(), who);
  return raid(steps, book, credits, who);
}

}  // namespace e2e::multinode
