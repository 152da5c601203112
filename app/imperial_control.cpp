/*
 * Runs the utility menu and provides the sysop page, which the flight code is also given to call.
 * The entries are listed once on the way in; after that, one callback asks for a key and another
 * acts on it until the return entry is chosen. Display changes apply to the running session first
 * and are then copied into the player's record, from which the next login restores them.
 */
#include "app/imperial_control.h"

#include <cstdio>

#include "app/session_files.h"
#include "community/bulletin.h"
#include "community/sysop_editor.h"
#include "core/data_files.h"
#include "core/download.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

// Exactly the number of entries when both optional ones are offered, so a further entry needs a
// higher value.
constexpr int most_items = 8;

using control_menu = menu_list<most_items>;

control_menu menu_items() {
  control_menu m;
  m.add('C', "Change graphics setting");
  m.add('T', "Toggle Expert Display Mode");
  m.add('P', "Page Sysop");
  m.add('V', "View documentation");
  m.add('S', "Show Sysop's Opening Bulletin");
  if (download_offered()) m.add('D', "Download full documentation");
  if (game().is_sysop) m.add('E', "Void Lancer Editor");
  m.add('R', "Return to Central Command");
  return m;
}

// The display settings go into the player's record at once, over a fresh copy of it.
void store_display_settings() {
  // Changes to game().roster that were not stored yet are lost by this load, so callers must store
  // theirs first.
  load_roster();
  roster_record& r = game().roster;
  r.graphics_mode = static_cast<std::int16_t>(graphics_mode());
  r.menu_style = expert_mode() ? 1 : 0;
  store_roster();
}

void change_graphics() {
  clear_screen();
  const int mode = choose_graphics();
  // Set before storing, because store_display_settings takes the value from graphics_mode().
  set_graphics_mode(mode);
  store_display_settings();
}

void toggle_expert_mode() {
  set_expert_mode(!expert_mode());
  store_display_settings();
}

void ask_to_page() {
  clear_screen();
  door_printf("%sAre you sure you want to page the sysop (%sY/N%s)? %s", colour_code(4),
              colour_code(7), colour_code(4), colour_code(7));
  if (get_key_from("YN", true) == 'Y') summon_sysop();
}

void view_documentation() {
  show_named_text_file(settings().doc_file, 6, "The documentation file cannot be found.");
}

int choose(const control_menu& m) {
  char title[64];
  menu_title(title, sizeof title, "I M P E R I A L   C O N T R O L", game().is_sysop);
  set_expert_allowed(true);
  return run_menu("", title, m.items, m.keys, 0, 14, 4, 15, 7);
}

}  // namespace

void imperial_control() {
  const control_menu m = menu_items();
  run_menu_loop(
      22, [&] { return choose(m); },
      [&](int key) {
        switch (key) {
          case 'C':
            change_graphics();
            return true;
          case 'T':
            toggle_expert_mode();
            return true;
          case 'P':
            ask_to_page();
            return true;
          case 'V':
            view_documentation();
            return true;
          case 'S':
            show_bulletin(false);
            return true;
          case 'D':
            download_documentation();
            return true;
          case 'E':
            // Asked again here, so that opening the editor does not rest on the menu having left
            // the entry out.
            if (game().is_sysop) sysop_editor(true);
            return true;
          case 'R':
            return false;
          default:
            // Returning true keeps the menu going, so a key without an action just brings it up
            // again.
            return true;
        }
      });
}

void summon_sysop() {
  const game_state& g = game();
  // The user name comes from the roster, but the captain and ship names come from the index, so
  // both must be loaded and the current slot must be valid.
  const index_entry& me = g.index[static_cast<std::size_t>(g.current_slot)];
  clear_screen();
  move_cursor(0, 0);
  char line[128];
  std::snprintf(line, sizeof line, "%sPlayer name: %s\r\n", colour_code(7), g.roster.user_name);
  local_print(line);
  std::snprintf(line, sizeof line, "Game name  : %s\r\n", me.captain_name);
  local_print(line);
  std::snprintf(line, sizeof line, "Ship name  : %s\r\n\r\n", me.ship_name);
  local_print(line);
  local_print("Use [ESC] to initiate chat, [ESC] again to terminate chat.\r\n\r\n");
  door_printf("%s Paging Sysop now", colour_code(14));
  // Only a result of 1 opens the chat; every other one ends in the apology and a pause that leaves
  // time to read it.
  if (page_sysop() == 1) {
    sysop_chat(14, 3, 7);
    return;
  }
  door_printf("\r\n\r\nSorry, but the Sysop is not responding.");
  door_delay(5);
}
