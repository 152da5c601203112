/*
 * Carries out what a player decides about teams: asking to join, offering a place, cutting,
 * leaving, founding and accepting an offer. The prompts work on the tables last loaded into
 * game(), so their checks only spare the player a useless question. The binding decision is made
 * inside the function given to change_teams, which applies the rule to freshly read tables and
 * hands its outcome back through a captured variable. Messages, colony access and the player's
 * notices then follow from that outcome, outside the lock.
 */
#include "community/team_actions.h"

#include <cstdio>
#include <cstring>

#include "community/colony_access.h"
#include "community/exploration.h"
#include "community/game_messages.h"
#include "community/team_screens.h"
#include "community/team_table.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr const char* nobody = "nobody";

// The slot must be a valid index, as nothing is checked here; callers rule out -1 first. The text
// lies in the loaded index itself, so it is formatted into a buffer straight away.
const char* captain_name(std::int16_t slot) {
  return game().index[static_cast<std::size_t>(slot)].captain_name;
}

std::int16_t me() { return game().current_slot; }

// Refreshes the index but not the team table. Where the table must be current too, load_teams has
// to come first, as in leave_current_team.
std::int16_t my_team() {
  load_index();
  return team_of(current_team_tables(), me());
}

void centred_notice(const char* text, int colour) {
  char line[96];
  std::snprintf(line, sizeof line, "%s%s", colour_code(colour), text);
  print_centered(line, 10);
  press_any_key("", "");
}

// The used slot whose Captain has exactly this name, or -1.
std::int16_t slot_named(const char* name) {
  load_index();
  return captain_named(current_team_tables(), name);
}

// Asks a leader for a Captain by name; false for nobody.
bool ask_captain(const char* question, char (&answer)[26]) {
  // The question must hold exactly four %s, all filled with colours: text, highlighted default,
  // text, answer. A bare Enter gives the default "nobody", which the comparison turns into false.
  clear_screen();
  door_printf(question, colour_code(6), colour_code(14), colour_code(6), colour_code(14));
  input_line(answer, 25, true, nobody, true);
  return std::strcmp(answer, nobody) != 0;
}

// The question must hold six %s: a colour, the Captain's name, then four colours around the Y/N.
// It is not a literal at the call, so the compiler may not notice a mismatch, which would be
// undefined behaviour.
bool confirmed(const char* question, const char* name) {
  char shown[26];
  door_printf(question, colour_code(14), printable_copy(name, shown, sizeof shown), colour_code(6),
              colour_code(14), colour_code(6), colour_code(14));
  return get_key_from("YN", true) == 'Y';
}

// Works from the departure recorded under the lock, not from the tables, which no longer show the
// old team. If a leader left, each remaining member gets a message and has his colony access
// reset; if a member left, only the leader is told. The one who left has his own access reset in
// both cases.
void tell_team_left(const departure& d, std::int16_t slot) {
  char line[80];
  if (d.disbanded) {
    std::snprintf(line, sizeof line, "Your team leader, Captain %s, has disbanded the team.",
                  captain_name(slot));
    for (const std::int16_t member : d.members) {
      send_captain_message(member, slot, message_plain, line);
      reset_colony_access(member);
    }
  } else if (d.leader >= 0) {
    std::snprintf(line, sizeof line, "Captain %s has left your team.", captain_name(slot));
    send_captain_message(d.leader, slot, message_plain, line);
  }
  reset_colony_access(slot);
}

// The no_team test must come first, because team is used below as an index into the team table.
// The answer is true only for a Y, and the warning relies on tables the caller has loaded.
bool ask_leave(std::int16_t team) {
  clear_screen();
  if (team == no_team) {
    char line[64];
    std::snprintf(line, sizeof line, "%sYou are not currently on any team.", colour_code(15));
    print_centered(line, 10);
    press_any_key("", "");
    return false;
  }
  if (is_team_leader(me())) {
    door_printf("%sWARNING: If you leave the team, the team will be disbanded.\r\n\r\n",
                colour_code(4));
  }
  char name[sizeof team_record::name];
  door_printf("%sAre you sure you want to leave the team of %s%s%s (%sY/N%s)? %s", colour_code(6),
              colour_code(14),
              printable_copy(game().teams[static_cast<std::size_t>(team)].name, name, sizeof name),
              colour_code(6), colour_code(14), colour_code(6), colour_code(14));
  return get_key_from("YN", true) == 'Y';
}

// Blanks alone name nothing: like an empty answer they match the empty names of unused teams.
bool blank(const char* text) { return text[std::strspn(text, " ")] == '\0'; }

// Asks until the answer is a text no team uses yet.
void ask_unused(const char* question, char* answer, int length, bool capitalise,
                bool (*taken)(const team_tables&, const char*), const char* refusal) {
  for (;;) {
    door_printf("%s", question);
    // A blank default lets a bare Enter end the line, so an empty answer is refused aloud.
    input_line(answer, length, true, " ", capitalise);
    // Read again after each answer, so that a team founded on another node while the player typed
    // already counts as taken.
    load_teams();
    if (!blank(answer) && !taken(current_team_tables(), answer)) return;
    door_printf("%s", refusal);
  }
}

// Both refusals serve twice: while the player is being asked, and in start_own_team when another
// node takes the name or flag just before the founding.
constexpr const char* name_refusal =
    "\r\nThere's already a team by that name!\r\nYou'll have to pick something else.\r\n\r\n";
constexpr const char* flag_refusal =
    "\r\nThere's already a team that uses that flag!\r\nYou'll have to pick something "
    "else.\r\n\r\n";

}  // namespace

// Leaves the team in one locked step and then tells those it concerns.
void leave_team_silently(std::int16_t slot) {
  departure d;
  // Returning d.left means that a slot on no team causes no write. The messages wait until
  // change_teams is done, since other nodes are held up while it runs.
  change_teams([&d, slot](const team_tables& t) {
    d = leave_team(t, slot);
    return d.left;
  });
  if (d.left) tell_team_left(d, slot);
}

// Looks only at the tables already in game(), so the caller loads the index and the teams first.
bool is_team_leader(std::int16_t slot) { return leads_team(current_team_tables(), slot); }

// Changes no team: it only sends a request to the Captain in the first member entry, who is taken
// as the leader. The reference into game().teams is used to the end, so the table must not be
// replaced in between.
void ask_to_join_team() {
  const int team = choose_team_to_join();
  if (team < 0) return;
  const team_record& chosen = game().teams[static_cast<std::size_t>(team)];
  char line[80];
  std::snprintf(line, sizeof line, "Captain %s requests to join your team.", captain_name(me()));
  send_captain_message(chosen.members[0], me(), message_join_request, line);
  char name[sizeof team_record::name];
  std::snprintf(line, sizeof line, "%sRequest to join the team of %s%s%s has been sent.",
                colour_code(12), colour_code(15), printable_copy(chosen.name, name, sizeof name),
                colour_code(12));
  move_cursor(0, 22);
  clear_to_eol();
  print_centered(line, 22);
  press_any_key("", "");
}

void send_team_offer_from_menu() {
  char answer[26] = "";
  if (!ask_captain("%sWho would you like to send an offer to (%sdefault = nobody%s)? %sCaptain ",
                   answer)) {
    return;
  }
  const std::int16_t slot = slot_named(answer);
  door_printf("\r\n\r\n%s", colour_code(6));
  if (slot < 0) {
    door_printf("That Captain is not listed in our registries.");
  } else if (team_of(current_team_tables(), slot) == my_team()) {
    door_printf("That Captain is already on your team.");
  } else if (confirmed("Send an offer to %sCaptain %s%s (%sY/N%s)? %s", answer)) {
    // Time has passed at the prompts, so the team table is refreshed before the offer goes out.
    // The offer itself moves nobody; joining happens in join_offering_team once it is accepted.
    load_teams();
    send_team_offer(slot, me());
    door_printf("\r\n\r\n%sThe offer has been sent.", colour_code(6));
  }
  press_any_key("", "");
}

void cut_team_member() {
  char answer[26] = "";
  if (!ask_captain("%sWho would you like to cut from your team (%sdefault = nobody%s)? %sCaptain ",
                   answer)) {
    return;
  }
  const std::int16_t slot = slot_named(answer);
  door_printf("\r\n\r\n%s", colour_code(6));
  if (slot < 0) {
    door_printf("That Captain is not listed in our registries.");
  } else if (team_of(current_team_tables(), slot) != my_team()) {
    door_printf("That Captain is not on your team.");
  } else if (slot == me()) {
    door_printf("You cannot cut yourself from the team!");
  } else if (confirmed("Are you sure you want to cut %sCaptain %s%s (%sY/N%s)? %s", answer)) {
    // The index is read again under the lock: the Captain may have left meanwhile.
    cut_result result = cut_result::not_on_team;
    change_teams([&](const team_tables& t) {
      // Only a successful cut makes change_teams write. For any other result the files stay as
      // they were and the player gets the refusal below.
      result = cut_member(t, me(), slot);
      return result == cut_result::cut;
    });
    if (result == cut_result::cut) {
      char line[96];
      std::snprintf(line, sizeof line, "Your team leader, Captain %s, has cut you from his team.",
                    captain_name(me()));
      send_captain_message(slot, me(), message_plain, line);
      reset_colony_access(slot);
      char shown[26];
      door_printf("\r\n\r\n%sCaptain %s has been cut from the team.", colour_code(6),
                  printable_copy(answer, shown, sizeof shown));
    } else {
      door_printf("\r\n\r\n%sThat Captain is not on your team.", colour_code(6));
    }
  }
  press_any_key("", "");
}

void leave_current_team() {
  // The teams are loaded here and the index in my_team, so ask_leave sees both afresh when it
  // looks up the team's name and leader.
  load_teams();
  if (!ask_leave(my_team())) return;
  leave_team_silently(me());
  door_printf("\r\n\r\n%sOK, you have left the team.", colour_code(6));
  press_any_key("", "");
}

void start_own_team() {
  clear_screen();
  if (my_team() != no_team) {
    centred_notice("You must first leave your current team.", 14);
    return;
  }
  for (;;) {
    load_teams();
    // Checked before the questions, so nobody thinks up a name and flag for a team that cannot be
    // founded.
    if (lowest_free_team(current_team_tables()) < 0) {
      centred_notice("There is no room for another team.", 14);
      return;
    }
    // Each buffer is one longer than the length passed to ask_unused, for the terminator: 20 + 1
    // and 3 + 1.
    char name[21] = "";
    char flag[4] = "";
    ask_unused("\r\n\r\nWhat would you like to call your team? ", name, 20, true, team_name_taken,
               name_refusal);
    ask_unused("\r\n\r\nWhat would you like your team flag to be\r\n(3 character identifier)? ",
               flag, 3, false, team_flag_taken, flag_refusal);
    // Another node may have founded a team with either while the player typed.
    found_result result = found_result::no_room;
    change_teams([&](const team_tables& t) {
      int number = 0;
      result = found_team(t, me(), name, flag, number);
      return result == found_result::founded;
    });
    switch (result) {
      case found_result::founded:
        share_exploration();
        return;
      case found_result::name_taken:
        door_printf("%s", name_refusal);
        // Leaves the switch but not the loop, so the player is asked for both the name and the
        // flag again.
        break;
      case found_result::flag_taken:
        door_printf("%s", flag_refusal);
        break;
      case found_result::on_a_team:
        clear_screen();
        centred_notice("You must first leave your current team.", 14);
        return;
      case found_result::no_room:
        // Goes round again without a word: the check at the top gives the notice if the table is
        // still full, and otherwise the questions start over.
        break;
    }
  }
}

const char* join_offering_team(std::int16_t offerer) {
  // The offerer's slot must lie from 0 to player_slots() - 1 before it is used to look up a team.
  if (offerer < 0 || offerer >= player_slots()) return "That Captain no longer leads a team.";
  // Leaving the old team and joining the new one are one step, so a full team leaves the
  // player where he was.
  departure d;
  join_result result = join_result::no_such_team;
  change_teams([&](const team_tables& t) {
    result = accept_offer(t, me(), offerer, d);
    return result == join_result::joined;
  });
  switch (result) {
    case join_result::joined:
      break;
    case join_result::team_full:
      return "That team is full.";
    case join_result::already_member:
      return "You are already on that team.";
    case join_result::no_such_team:
      return "That Captain no longer leads a team.";
  }
  // Set when the player gave up an old team to join. If he led it, its members hear that it was
  // disbanded; if not, its leader hears that he left. The failed results returned above, so no
  // message goes out for a move that did not happen.
  if (d.left) tell_team_left(d, me());
  char line[80];
  std::snprintf(line, sizeof line, "Captain %s has accepted your offer.", captain_name(me()));
  send_captain_message(offerer, me(), message_plain, line);
  share_exploration();
  return nullptr;
}
