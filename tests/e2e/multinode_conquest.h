#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/multinode_ledger.h"
#include "tests/e2e/multinode_messages.h"
#include "tests/e2e/multinode_settlement.h"
#include "tests/e2e/multinode_steps.h"
#include "tests/e2e/multinode_world.h"

// Colonies taken in a many-node run. Raiders are veterans who start with a ship in orbit of
// another veteran's first colony, two raiders to a colony, so that they take it from its owner
// and from each other again and again, whether the one who holds it is playing at that moment
// or not; settlers found colonies (multinode_settlement.h). The run books every attempt with
// what the screen showed of it, and at the end each colony must be held by one whom the
// attempts could have left it to.
namespace e2e::multinode {

// A ship in orbit of planet of system with the fighters and troops for an assault.
ship_record assault_ship(std::int16_t system, std::int16_t planet);

// The files a seeding step changes, as they lie before it; write puts back roster and colonies.
struct seeded_files {
  explicit seeded_files(const game_dir& dir);
  void write(const game_dir& dir) const;
  std::string roster;
  std::string colonies;
  std::string systems;
};
std::size_t colony_offset(int number);
std::size_t roster_offset(int slot);

// The bank credits a player starts the run with: a veteran's, less his ship's price for one who
// starts with a ship.
double seeded_bank(const pilot& p);

// A seeded ship over the colony's planet, paid for from the bank as a bought one is.
void park_ship_over(roster_record& r, int slot, const colony_record& c, const std::string& systems);
// The colony of the planet the ship of slot orbits, or -1.
int colony_below(const game_dir& dir, int slot);

// Makes the last quarter of the veterans raiders.
void choose_raiders(std::vector<pilot>& pilots);

// Gives every raider his ship over the colony he is to take, paid for from his bank as a
// bought one is, and room for it in his list; the colony is held by a few guns and troops and
// kept out of the economy, so nothing but the raiders changes its owner. False with a reason
// when the world does not allow it.
bool seed_raids(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why);

class conquest_book {
 public:
  // Learns each raider's colony and its first owner from the seeded world.
  bool open(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why);

  bool takes_colonies(const pilot& who) const;
  settlement_book& settlements() { return settlements_; }
  void call_began(const pilot& who);
  // Every attempt of the call that did not tell its end is closed now the process has ended.
  void call_ended(const pilot& who);

  // The colonies the raiders take from each other.
  std::vector<int> targets() const;
  // The raider's colony as stored now.
  colony_record raided_colony(const pilot& who) const;
  // An occupation is about to be sent; the number to tell how it ended.
  int attempt(const pilot& who);
  // What the screen showed of it: the colony conquered and the report's end (which comes after
  // the colony, the lists and the defender's transcript are stored: seen::yes), or a landing
  // that took nothing (seen::no).
  void ended(int attempt, seen conquered);

  int conquests() const;
  int conquests_of_players_in_game() const;

  // The colony file, the owners' lists and the defenders' transcripts against the attempts.
  std::vector<std::string> check(const game_dir& dir, const message_ledger& ledger) const;

 private:
  struct target {
    int first_owner = -1;
    std::set<int> parties;  // everyone who may hold it: its first owner and its raiders
  };
  struct attempt_record {
    int attacker = -1;
    int colony = -1;
    std::uint64_t opened = 0;
    std::uint64_t closed = 0;  // 0 while open
    seen conquered = seen::maybe;
  };

  std::set<int> owners_before(int colony, const attempt_record* before) const;
  void check_colony(int number, const colony_record& c, std::vector<std::string>& findings) const;
  void check_transcripts(int number, const colony_record& c, const message_ledger& ledger,
                         std::vector<std::string>& findings) const;

  mutable std::mutex mutex_;
  const game_dir* dir_ = nullptr;
  std::uint64_t clock_ = 0;
  std::map<std::string, int> slot_of_;     // user name to slot, for veterans
  std::map<int, std::string> captain_of_;  // slot to captain name
  std::map<int, int> colony_of_;           // raider's slot to his colony
  std::map<int, target> targets_;          // per colony
  std::map<int, int> calls_in_progress_;   // per slot
  std::vector<attempt_record> attempts_;
  int conquests_ = 0;
  int conquests_in_game_ = 0;
  settlement_book settlements_;
};

// A raider's or a settler's flight; false when the call ended on the way. With a ledger the
// raider also collects the taxes of a colony he holds.
bool take_colony(call_steps& steps, conquest_book& book, credit_ledger* credits, const pilot& who);

}  // namespace e2e::multinode
