/*
 * Runs the menu where a Captain reads and sends messages, and supplies two handlers for the
 * message base: address_message fills in the addressee, after_read deals with join requests and
 * team offers. Menu actions refresh the index and the teams before handing over to the base, since
 * names and memberships are looked up in that shared game state. Prompts for a Captain or a team
 * repeat until a name matches or the writer chooses nobody, which comes back as -1 and cancels the
 * addressing.
 */
#include "community/message_center.h"

#include <cstdio>
#include <cstring>

#include "community/game_messages.h"
#include "community/team_actions.h"
#include "community/team_table.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// Both the default handed to input_line and the value tested afterwards, so typing the word has
// the same effect as pressing RETURN.
constexpr const char* nobody = "nobody";

// One name of a "?" list; true when the reader chose Stop.
bool list_name(const char* name, int colour) {
  // A shown name takes at most 31 characters and its terminator; the line adds two bytes for the
  // line end, 34 in all.
  char shown[32];
  char line[sizeof shown + 2];
  std::snprintf(line, sizeof line, "%s\r\n", printable_copy(name, shown, sizeof shown));
  return paged_print(line, colour, false) != 0;
}

// The line the answer was typed on ends with a bare carriage return, so the blank line before
// a "?" list takes two line ends.
void start_list(int colour) { paged_print("\r\n\r\n", colour, true); }

// Lists every used Captain's name after a blank line.
void list_captains(int colour) {
  start_list(colour);
  // A slot counts as used by its user_name. Deleting a player blanks that field, which takes him
  // off the list.
  for (const index_entry& entry : current_team_tables().index) {
    if (entry.user_name[0] != '\0' && list_name(entry.captain_name, colour)) break;
  }
  press_any_key("", "");
}

// Clears the screen once the list has been read, so choose_team asks again on an empty one;
// list_captains leaves its names standing above the prompt.
void list_team_names() {
  start_list(7);
  for (const team_record& team : game().teams) {
    if (team.name[0] != '\0' && list_name(team.name, 7)) break;
  }
  press_any_key("", "");
  clear_screen();
}

// The team a message goes to, or -1 when the writer chose nobody.
int choose_team() {
  load_teams();
  for (;;) {
    door_printf("\r\n\r\n%sWhich Team (%s? = list, default = nobody%s)? %s", colour_code(7),
                colour_code(14), colour_code(7), colour_code(14));
    char answer[21] = "";
    input_line(answer, 20, true, nobody, true);
    if (std::strcmp(answer, nobody) == 0) return -1;
    if (std::strcmp(answer, "?") == 0) {
      list_team_names();
      continue;
    }
    // Both reserved answers are handled before this lookup, so neither is ever taken for a team's
    // name. Team 0 is a valid result; only a negative one means no match.
    const int team = team_named(current_team_tables(), answer);
    if (team >= 0) return team;
    door_printf("\r\n%sThere is no such Team!", colour_code(7));
  }
}

// Fills the header in place. When the writer chooses nobody it returns false with the addressee
// untouched, but the sender fields and special have already been overwritten.
bool address_new_message(message_header& header) {
  header.from = game().current_slot;
  header.from_kind = kind_captain;
  header.special = message_plain;
  door_printf("%sSend to All, Captain, or Team (%sA/C/T%s)? %s", colour_code(7), colour_code(14),
              colour_code(7), colour_code(14));
  switch (get_key_from("ACT", true)) {
    case 'A':
      // The number carries no meaning for kind_all; name_of and is_for_player look at the kind
      // alone.
      header.to = 0;
      header.to_kind = kind_all;
      return true;
    case 'C': {
      const int slot = choose_captain(14, 7);
      if (slot < 0) return false;
      header.to = static_cast<std::int16_t>(slot);
      header.to_kind = kind_captain;
      return true;
    }
    default: {
      const int team = choose_team();
      if (team < 0) return false;
      header.to = static_cast<std::int16_t>(team);
      header.to_kind = kind_team;
      return true;
    }
  }
}

// A reply goes back to its sender, or to the team while the sender is still on it. Nobody reads
// what is sent to the bank or to the hyperwave channels, so their messages are answered with a
// new message to whoever the writer chooses.
bool address_reply(message_header& header) {
  if (header.from_kind != kind_captain) {
    clear_screen();
    return address_new_message(header);
  }
  load_index();
  const team_tables t = current_team_tables();
  // The header already names the team, so it can stay as it is. A message from slot 2 to team 3 is
  // answered to team 3 while slot 2 is a member, and to Captain 2 once he has left.
  if (header.to_kind == kind_team && team_of(t, header.from) == header.to &&
      team_in_use(t, header.to)) {
    return true;
  }
  header.to = header.from;
  header.to_kind = header.from_kind;
  return true;
}

// The question is itself the format string: it must hold exactly four %s, for the colours 7, 15, 7
// and 15, and a literal percent sign has to be doubled.
void ask_on_row_21(const char* question) {
  move_cursor(0, 21);
  clear_to_eol();
  door_printf(question, colour_code(7), colour_code(15), colour_code(7), colour_code(15));
}

// The reader may have lost the leadership since the request was sent, so it is checked on fresh
// data. If he has, nothing is asked and the request still counts as answered.
bool answer_join_request(const message_header& header) {
  load_index();
  load_teams();
  if (!leads_team(current_team_tables(), game().current_slot)) return true;
  ask_on_row_21("%sSend out an offer to this Captain (%sY/N%s)? %s");
  if (get_key_from("YN", true) == 'Y') send_team_offer(header.from, game().current_slot);
  return true;
}

bool answer_offer(const message_header& header) {
  ask_on_row_21("%sAccept the offer (%sY/N%s)? %s");
  if (get_key_from("YN", true) != 'Y') return true;
  load_index();
  // Membership is checked only after the first yes, on a freshly loaded index. Declining either
  // question uses up the offer, because true is returned on every path.
  if (team_of(current_team_tables(), game().current_slot) != no_team) {
    ask_on_row_21("%sTo do this, you must leave your current team.  Join anyway (%sY/N%s)? %s");
    if (get_key_from("YN", true) != 'Y') return true;
  }
  // A null result means the Captain has joined; otherwise it is the reason to show, and the key
  // press keeps it on the screen until it has been read.
  const char* refusal = join_offering_team(header.from);
  if (refusal != nullptr) {
    move_cursor(0, 21);
    clear_to_eol();
    door_printf("%s%s  %sPress any key...", colour_code(12), refusal, colour_code(7));
    get_key_from("", false);
  }
  return true;
}

// Index and teams are loaded first because the base's handlers look names and memberships up in
// memory. The position returned by the reader is stored at once, so the next viewing starts from
// there.
void view_messages() {
  game_state& g = game();
  load_index();
  load_teams();
  const std::uint32_t last = read_messages(static_cast<std::uint32_t>(g.roster.last_message_read),
                                           g.current_slot, kind_captain, message_plain);
  g.roster.last_message_read = static_cast<std::int32_t>(last);
  store_roster();
}

void send_message() {
  load_index();
  load_teams();
  message_header header;
  header.to = -1;
  write_message(true, header);
}

int choose_in_message_center() {
  // The empty string ends the list, and the keys in "VSR" belong to the items by position.
  const char* items[] = {"View messages", "Send message", "Return to the Star Lounge", ""};
  char title[64];
  menu_title(title, sizeof title, "M E S S A G E   C E N T E R", game().is_sysop);
  set_expert_allowed(true);
  return run_menu("", title, items, "VSR", 0, 3, 1, 15, 7);
}

}  // namespace

int choose_captain(int answer_colour, int prompt_colour) {
  clear_screen();
  load_index();
  // Taken once for all tries: nothing in the loop reloads the index, so a name picked from the
  // list is searched for among the same Captains.
  const team_tables t = current_team_tables();
  for (;;) {
    door_printf("\r\n\r\n%sWhich Captain (%s? = list, default = nobody%s)? %s",
                colour_code(prompt_colour), colour_code(answer_colour), colour_code(prompt_colour),
                colour_code(answer_colour));
    char answer[26] = "";
    input_line(answer, 25, true, nobody, true);
    if (std::strcmp(answer, nobody) == 0) return -1;
    if (std::strcmp(answer, "?") == 0) {
      list_captains(prompt_colour);
      continue;
    }
    const std::int16_t slot = captain_named(t, answer);
    if (slot >= 0) return slot;
    door_printf("\r\n%sThere is no such Captain!", colour_code(prompt_colour));
  }
}

bool address_message(message_header& header, bool reply) {
  return reply ? address_reply(header) : address_new_message(header);
}

bool after_read(const message_header& header) {
  switch (header.special) {
    case message_join_request:
      return answer_join_request(header);
    case message_team_offer:
      return answer_offer(header);
    default:
      return false;
  }
}

void message_center() {
  run_menu_loop(
      22, [&] { return choose_in_message_center(); },
      [&](int key) {
        switch (key) {
          case 'V':
            view_messages();
            return true;
          case 'S':
            send_message();
            return true;
          case 'R':
            return false;
          default:
            return true;
        }
      });
}
