#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/multinode_steps.h"
#include "tests/e2e/multinode_world.h"

// Colonies founded in a many-node run. Settlers are veterans who start with a ship over a free
// planet, two settlers to a planet, and with room to found one more colony; of two founding
// there at the same moment one must find the planet taken.
namespace e2e::multinode {

enum class seen { no, maybe, yes };

// The veterans after those whose colonies are raided, two for each colony raided.
void choose_settlers(std::vector<pilot>& pilots);

// Gives every settler his ship over his free planet, paid for from his bank, and room for one
// more founded colony: he gives up his best guarded unruly colonies, which become free ones as
// they were made. False with a reason when the world does not allow it.
bool seed_settlements(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why);

class settlement_book {
 public:
  // Learns each settler's planet from the seeded world.
  bool open(const game_dir& dir, const std::vector<pilot>& pilots, std::string& why);
  bool settles(const pilot& who) const;
  // A founding is about to be asked for; the number to tell how it ended.
  int attempt(const pilot& who);
  // Whether the screen told the colony established (seen::yes) or refused (seen::no).
  void ended(int attempt, seen founded);
  int foundings() const;
  // Each free planet's colony belongs to the one settler who founded it, or to nobody.
  std::vector<std::string> check(const game_dir& dir) const;

 private:
  struct attempt_record {
    int settler = -1;
    int colony = -1;
    seen founded = seen::maybe;
  };

  mutable std::mutex mutex_;
  std::map<std::string, int> slot_of_;  // settlers' user names to slots
  std::map<int, int> colony_of_;        // settler's slot to the colony of his planet
  std::vector<attempt_record> attempts_;
};

// A settler's flight: the founding, and home. False when the call ended on the way.
bool settle(call_steps& steps, settlement_book& book, const pilot& who);

// Takes off from Central Command; false when the call ended first.
bool take_off(call_steps& steps);

}  // namespace e2e::multinode
