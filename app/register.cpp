#include "app/register.h"

#include <cstdio>
#include <cstring>

#include "app/login_index.h"
#include "app/login_refusal.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

struct pilot_names {
  char captain[26] = "";
  char ship[14] = "";
};

enum class claim_outcome { claimed, captain_taken, ship_taken, registered, full };

struct claim {
  claim_outcome outcome = claim_outcome::full;
  int slot = -1;  // the caller's slot, or the slot holding the name that was taken
};

bool blank(const char* name) { return name[std::strspn(name, " ")] == '\0'; }

void print_captain_taken(const char* name, int /*holder*/) {
  door_printf(
      "\r\nWait just a second!  There's already a pilot around here who goes by \r\n\"%s\".  "
      "You'll have to pick something else.\r\n\r\n",
      name);
}

void print_ship_taken(const char* name, int holder) {
  door_printf(
      "\r\nHold on!  The USS %s belongs to\r\nCaptain %s!  You'll have to choose another.\r\n"
      "So, which is it?\r\n\r\n",
      name, game().index[static_cast<std::size_t>(holder)].captain_name);
}

// How one of the two names is asked for and checked.
struct name_question {
  const char* prompt;
  int (*holder)(const char* name, int skip);
  void (*print_taken)(const char* name, int holder);
};

constexpr name_question captain_question{"You print: Captain ", captain_name_holder,
                                         print_captain_taken};
constexpr name_question ship_question{"You print: USS ", ship_name_holder, print_ship_taken};

// Reads a name until it holds something and no other slot has it, checked against the index
// as it is now; the slot a new pilot would get does not count as another slot.
template <std::size_t N>
void ask_name(const name_question& question, char (&name)[N]) {
  for (;;) {
    door_printf("%s", question.prompt);
    input_line(name, static_cast<int>(N) - 1, true, "", true);
    if (blank(name)) continue;
    load_index();
    const int holder = question.holder(name, first_free_slot());
    if (holder < 0) return;
    question.print_taken(name, holder);
  }
}

roster_record fresh_roster_record(const char* user_name, int graphics) {
  roster_record r{};
  std::snprintf(r.user_name, sizeof r.user_name, "%s", user_name);
  r.graphics_mode = static_cast<std::int16_t>(graphics);
  std::snprintf(r.last_call_date, sizeof r.last_call_date, "%s", "Jan 01 1904");
  r.ship.hull_points = 0;
  r.ship.hulls = 3;
  r.colonies.fill(no_colony);
  return r;
}

// Gives the caller the first free slot, all in one step under the index lock so that no other
// node can pick the same slot or name: the fresh roster record is written before the index
// entry that makes the slot used.
claim claim_slot(const char* user_name, const pilot_names& names, int graphics) {
  claim result;
  update_index([&] {
    if (const int mine = slot_of_user(user_name); mine >= 0) {
      result = {claim_outcome::registered, mine};
      return -1;
    }
    const int slot = first_free_slot();
    if (slot < 0) return -1;
    if (const int holder = captain_name_holder(names.captain, slot); holder >= 0) {
      result = {claim_outcome::captain_taken, holder};
      return -1;
    }
    if (const int holder = ship_name_holder(names.ship, slot); holder >= 0) {
      result = {claim_outcome::ship_taken, holder};
      return -1;
    }
    game_state& g = game();
    g.current_slot = static_cast<std::int16_t>(slot);
    g.roster = fresh_roster_record(user_name, graphics);
    store_roster();
    index_entry& entry = g.index[static_cast<std::size_t>(slot)];
    std::snprintf(entry.user_name, sizeof entry.user_name, "%s", user_name);
    std::memcpy(entry.captain_name, names.captain, sizeof entry.captain_name);
    std::memcpy(entry.ship_name, names.ship, sizeof entry.ship_name);
    entry.team = no_team;
    result = {claim_outcome::claimed, slot};
    return slot;
  });
  return result;
}

void greet_new_pilot() {
  static const char* const greeting[] = {
      "Ah... a new pilot come to join the academy, eh?",
      " ",
      "Well, if you'll just print yer handle right here, I'll get ya a flight suit",
      "and a cup of coffee, and we'll be on our way.",
      " ",
      ""};
  print_lines(true, false, greeting, 2);
}

void ask_for_ship_name() {
  static const char* const request[] = {
      "Oh, yeah, I'll also need you to print your ship's name in my log.  Here ya", "go...", " ",
      ""};
  print_lines(false, false, request, 3);
}

}  // namespace

registration register_pilot(const char* user_name) {
  pilot_names names;
  greet_new_pilot();
  ask_name(captain_question, names.captain);
  ask_for_ship_name();
  ask_name(ship_question, names.ship);
  const int graphics = choose_graphics();
  for (;;) {
    const claim result = claim_slot(user_name, names, graphics);
    switch (result.outcome) {
      case claim_outcome::claimed:
        return {result.slot, true};
      case claim_outcome::registered:
        return {result.slot, false};
      case claim_outcome::full:
        refuse_login(roster_full_message);
      case claim_outcome::captain_taken:
        print_captain_taken(names.captain, result.slot);
        ask_name(captain_question, names.captain);
        break;
      case claim_outcome::ship_taken:
        print_ship_taken(names.ship, result.slot);
        ask_name(ship_question, names.ship);
        break;
    }
  }
}
