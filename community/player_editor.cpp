/*
 * Lets the sysop pick one Captain by name and then change his names, bank credits or "in use"
 * flag, or delete him, from a menu that stays on that slot. Names live in the index and the rest
 * in the player's roster record, so the actions go through update_index or update_roster
 * accordingly. Each change asks its question first and only then updates the one field concerned,
 * so no record is held across a prompt and written back whole. The online flag says whether the
 * sysop is in the game himself, which matters only for deletion.
 */
#include "community/player_editor.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "colonies/number_prompts.h"
#include "community/player_deletion.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// Pressing RETURN yields this text as the answer, and choose_captain recognises the wish for a
// list by comparing with it.
constexpr const char* list_them_all = "List them all";

// Refers straight into the loaded index without a range check: the slot must be valid, and a later
// load may change what the reference shows.
const index_entry& entry_of(std::int16_t slot) {
  return game().index[static_cast<std::size_t>(slot)];
}

// The entry's names as they may reach the screen: bounded and without control codes.
struct shown_names {
  char captain[sizeof index_entry::captain_name];
  char ship[sizeof index_entry::ship_name];
  char user[sizeof index_entry::user_name];

  explicit shown_names(const index_entry& e) {
    printable_copy(e.captain_name, captain, sizeof captain);
    printable_copy(e.ship_name, ship, sizeof ship);
    // The user name takes two steps, normalising and then cleaning, so it needs a buffer in
    // between.
    char normalized[sizeof user];
    normalize_name(e.user_name, normalized, sizeof normalized);
    printable_copy(normalized, user, sizeof user);
  }
};

void list_players() {
  load_index();
  door_printf("\r\n\r\n");
  for (int slot = 0; slot < player_slots(); ++slot) {
    const index_entry& e = entry_of(static_cast<std::int16_t>(slot));
    if (e.captain_name[0] == '\0') continue;
    const shown_names names(e);
    door_printf("%s%s (%sShip: %s, Player: %s%s)\r\n", colour_code(4), names.captain,
                colour_code(7), names.ship, names.user, colour_code(4));
    check_pause();
  }
  door_printf("\r\n\r\n");
}

// The slot of the Captain the sysop names, or -1 for a name nobody has.
std::int16_t choose_captain() {
  for (;;) {
    door_printf("%sWhich Captain would you like to edit (%s[RETURN] to list%s)? %s", colour_code(4),
                colour_code(7), colour_code(4), colour_code(7));
    char name[26] = "";
    input_line(name, 25, true, list_them_all, true);
    if (std::strcmp(name, list_them_all) == 0) {
      list_players();
      continue;
    }
    // Loaded after the name was typed, so Captains who joined or were renamed during the prompt
    // are found as they are now.
    load_index();
    for (int slot = 0; slot < player_slots(); ++slot) {
      const index_entry& e = entry_of(static_cast<std::int16_t>(slot));
      // The comparison is exact, letter case included. Free slots have an empty captain_name and
      // are passed over, so an empty answer cannot select one.
      if (e.captain_name[0] != '\0' && std::strcmp(e.captain_name, name) == 0) {
        return static_cast<std::int16_t>(slot);
      }
    }
    return -1;
  }
}

// Reloads the index on each call, so the heading shows a name that was changed a moment ago.
int choose_action(std::int16_t slot) {
  load_index();
  const shown_names names(entry_of(slot));
  char top[128];
  std::snprintf(top, sizeof top, "Captain %s (Ship: %s, Player: %s)", names.captain, names.ship,
                names.user);
  // The keys in "CSBAUDR" belong to these items by position, and the empty string ends the list; a
  // new item needs its key at the same place.
  static const char* const items[] = {"Change Captain name",
                                      "Change Ship name",
                                      "Change BBS name",
                                      "Alter Bank Account",
                                      "Reset 'in use' flag",
                                      "Delete this player",
                                      "Return to the Void Lancer Editor",
                                      ""};
  return run_menu(top, "P L A Y E R   E D I T I N G", items, "CSBAUDR", 0, 14, 4, 15, 7);
}

// The length counts the characters that may be typed, without the terminator.
struct name_kind {
  const char* prompt;
  int length;
};

name_kind kind_of(int key) {
  switch (key) {
    case 'C':
      return {"New Captain name", 25};
    case 'S':
      return {"New Ship name", 13};
    default:
      // The field holds 32 bytes with its terminator.
      return {"New BBS name", 31};
  }
}

// Must choose by the same keys as kind_of, with B as the default in both. The span carries the
// field's own size, which bounds the copy in change_name.
std::span<char> name_field(index_entry& e, int key) {
  switch (key) {
    case 'C':
      return e.captain_name;
    case 'S':
      return e.ship_name;
    default:
      return e.user_name;
  }
}

void clear_prompt_row() {
  move_cursor(0, 22);
  clear_to_eol();
}

// Pressing RETURN stores the present name again, in its printable form, because that is the
// default offered. The buffers hold 33 bytes, enough for the longest answer of 31 characters and
// its terminator.
void change_name(std::int16_t slot, int key) {
  const name_kind kind = kind_of(key);
  load_index();
  char present[33];
  printable_copy(name_field(game().index[static_cast<std::size_t>(slot)], key).data(), present,
                 sizeof present);
  clear_prompt_row();
  door_printf("%s%s [%sdefault = %s%s]: %s", colour_code(7), kind.prompt, colour_code(15), present,
              colour_code(7), colour_code(15));
  char answer[33] = "";
  input_line(answer, kind.length, true, present, true);
  clear_prompt_row();
  update_index([&] {
    // The field is looked up again inside the update instead of being kept from before the prompt,
    // so the answer goes into the entry as it stands at that moment.
    const std::span<char> field = name_field(game().index[static_cast<std::size_t>(slot)], key);
    std::snprintf(field.data(), field.size(), "%s", answer);
    return static_cast<int>(slot);
  });
}

// The record loaded here only supplies the default. The update touches bank_credits alone, so
// whatever else changed in the record during the prompt is kept.
void alter_bank_account(std::int16_t slot) {
  roster_record record;
  load_roster_of(slot, record);
  const double credits = ask_amount("New bank account credits", 0.0, 999999999.0,
                                    record.bank_credits, "%0.0f", 22, 15, 7);
  update_roster(slot, [credits](roster_record& r) { r.bank_credits = credits; });
}

void reset_in_use_flag(std::int16_t slot) {
  clear_screen();
  door_printf("%s", colour_code(15));
  roster_record record;
  load_roster_of(slot, record);
  // The question comes up only when the flag is set; the warning precedes it because a set flag
  // may belong to a player who really is online.
  if (record.in_use != 0) {
    door_printf("WARNING:  If this flag is turned off when a player is actually online,\r\n");
    door_printf(
        "          unpredictable things may begin to happen, corrupting the database.\r\n\r\n");
    door_printf("Go ahead and reset the \"in use\" flag (%sY/N%s)? %s", colour_code(4),
                colour_code(15), colour_code(4));
    if (get_key_from("YN", true) == 'Y')
      update_roster(slot, [](roster_record& r) { r.in_use = 0; });
  } else {
    print_centered("The \"in use\" flag is not set for this player.", 10);
  }
  press_any_key("", "");
}

void refuse_deletion(const char* reason, const char* advice) {
  print_centered(reason, 10);
  print_centered(advice, 11);
}

// True when the player was deleted.
bool offer_deletion(std::int16_t slot, bool online) {
  clear_screen();
  door_printf("%s", colour_code(15));
  roster_record record;
  load_roster_of(slot, record);
  bool deleted = false;
  // Tested before the flag because the advice differs: a sysop in the game cannot wait for himself
  // to log out. When not online, current_slot plays no part.
  if (online && slot == game().current_slot) {
    refuse_deletion("You cannot delete yourself while actively in the game.",
                    "To do this, you must execute 'VOIDLNCR -E' from the command line.");
  } else if (record.in_use != 0) {
    refuse_deletion("You cannot delete a player who is actively playing in the game.",
                    "Wait for the player to log out of the game and then delete him.");
  } else {
    door_printf("Do you really want to delete this player (%sY/N%s)? %s", colour_code(4),
                colour_code(15), colour_code(4));
    if (get_key_from("YN", true) == 'Y') {
      door_printf("\r\n\r\nDeleting player...");
      delete_player(slot);
      deleted = true;
    }
  }
  press_any_key("", "");
  return deleted;
}

void edit_player(std::int16_t slot, bool online) {
  run_menu_loop(
      22, [&] { return choose_action(slot); },
      [&](int key) {
        switch (key) {
          case 'C':
          case 'S':
          case 'B':
            change_name(slot, key);
            return true;
          case 'A':
            alter_bank_account(slot);
            return true;
          case 'U':
            reset_in_use_flag(slot);
            return true;
          case 'D':
            // A deletion ends the menu, since the slot's names are blank by then and nobody is
            // left to edit; a refusal or an N returns to it.
            return !offer_deletion(slot, online);
          case 'R':
            return false;
          default:
            return true;
        }
      });
}

}  // namespace

// Handles one Captain per call; a name that nobody has gives -1 and ends the editing without a
// message.
void edit_players(bool online) {
  load_index();
  clear_screen();
  const std::int16_t slot = choose_captain();
  if (slot >= 0) edit_player(slot, online);
}
