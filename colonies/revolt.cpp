/*
 * Draft and tax rates are weighed against the living standard, and the shortfall is the percent
 * chance of a revolt. In a revolt the colony's whole troops fight part of the colonists through
 * melee, and fewer than one troop left means independence. Everything changes game().colony in
 * place, and the steps build on each other: losses come off first, then the new garrison is
 * formed, then the new limits are computed from it. The record is stored here only when the colony
 * breaks away.
 */
#include "colonies/revolt.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "colonies/colony_report.h"
#include "colonies/melee.h"
#include "colonies/work_force.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

// Rebels attack; a troop falls in 30 % of the exchanges that are not idle.
constexpr int revolt_chance = 71;

colony_record& colony() { return game().colony; }

class report {
 public:
  // The text is cut at 127 characters. The format attribute counts the hidden object argument as
  // the first, hence 2 and 3.
  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    lines_.emplace_back(text);
  }
  // The first form for exactly one, the second with the count for any other number.
  void add_count(long count, const char* one, const char* many) {
    if (count == 1) {
      add("%s", one);
    } else {
      // The count is passed as a long, so the plural text must contain exactly one %ld.
      add(many, count);
    }
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// A tenth of the colonists take up arms for the new free colony.
void claim_independence() {
  colony_record& c = colony();
  // This replaces any fraction of a troop still left. With 950 colonists, 95 become mercenaries
  // and 855 remain; colony_breaks_away must come afterwards because its stock limits use both
  // numbers.
  c.mercenaries = c.colonists * 0.1;
  c.colonists -= c.mercenaries;
  colony_breaks_away();
}

void add_losses(report& out, long lost, const char* none, const char* one, const char* many) {
  if (lost == 0) {
    out.add("%s", none);
  } else {
    out.add_count(lost, one, many);
  }
}

void fight_rebels(report& out) {
  colony_record& c = colony();
  // Only whole troops and rebels fight, but losses are taken from the unrounded stocks. Of 10.6
  // mercenaries 10 fight, and if all fall the remaining 0.6 is below 1, so the colony is lost.
  const auto troops = static_cast<long>(std::floor(c.mercenaries));
  const auto rebels = static_cast<long>(std::floor(c.colonists * 0.15));
  out.add_count(troops, "Your single troop attempts to put down the revolt.",
                "Your %ld troops attempt to put down the revolt.");
  out.add_count(rebels, "There is one colonist in the revolt.",
                "There are %ld colonists in the revolt.");
  out.add(" ");
  out.add("They attack each other, resulting in");
  long rebels_left = rebels;
  long troops_left = troops;
  // The rebels are passed as the attackers, so they are the side that fights on when it outnumbers
  // the other.
  melee(rebels_left, troops_left, revolt_chance);
  const long troops_lost = troops - troops_left;
  add_losses(out, troops_lost, "you losing no troops and the", "you losing one troop and the",
             "you losing %ld troops and the");
  c.mercenaries -= static_cast<double>(troops_lost);
  const long rebels_lost = rebels - rebels_left;
  add_losses(out, rebels_lost, "colonists losing no men.", "colonists losing one man.",
             "colonists losing %ld men.");
  c.colonists -= static_cast<double>(rebels_lost);
  out.add(" ");
  if (c.mercenaries < 1.0) {
    out.add("Your troops were decimated, so the colony has claimed independence.");
    claim_independence();
  } else {
    out.add("Your troops have managed to put down the revolt for now.");
  }
}

}  // namespace

void check_for_revolt() {
  colony_record& c = colony();
  if (c.owner < 0) return;
  const double unrest = (c.draft_rate + c.tax_rate) * 4.0;
  const double content = c.living_standard * 100.0;
  if (content >= unrest) return;
  // The roll gives 0.0 to 99.9 in steps of 0.1. Rates of 5 and 10 make an unrest of 60; a living
  // standard of 0.5 makes a content of 50, so the 100 rolls below 10.0 out of 1000 start a revolt.
  const double outbreak = (roll_dice(1, 1000) - 1) * 0.1;
  if (outbreak >= unrest - content) return;
  colony_revolts();
  // The revolt may have changed the number of colonists, the troops and the tax rate, all of which
  // these results depend on.
  assign_work_force(game().colony);
  compute_living_standard(game().colony);
}

void colony_revolts() {
  colony_record& c = colony();
  // Independence overwrites the owner, so the recipient of the report is remembered first.
  const int owner = c.owner;
  report out;
  out.add("Colony %s (Star %d, Planet %d) has had a revolt!", c.name, c.system, c.planet);
  out.add(" ");
  if (c.mercenaries >= 1.0) {
    fight_rebels(out);
  } else {
    out.add("You had no troops stationed there, so the colony has claimed independence.");
    claim_independence();
  }
  send_colony_report(owner, out.lines());
}

void colony_breaks_away() {
  colony_record& c = colony();
  // The roster entry must be cleared while c.owner still names the old owner.
  if (c.owner >= 0 && c.owner < player_slots()) {
    // The owner may be in the game on another node; that node's next store keeps this change.
    update_roster(c.owner, [number = c.number](roster_record& owner) {
      std::replace(owner.colonies.begin(), owner.colonies.end(), number, no_colony);
    });
  }
  c.owner = owner_independent;
  c.port_access = port_owner_only;
  c.tax_rate = 5.0;
  c.surplus = 50.0;
  c.draft_rate = 5.0;
  // With 855 colonists and 95 mercenaries this gives 42.75 + 95 = 137.75, and a twentieth of that
  // is added to the fighters for their threshold. The order matters because the second limit uses
  // the first.
  c.max_troops = c.colonists * 0.05 + c.mercenaries;
  c.fighters_threshold = c.max_troops * 0.05 + c.fighters;
  store_colony(c.number);
}
