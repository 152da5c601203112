/*
 * Runs a menu loop in which the player picks one colony and opens screens that work on it. The
 * selection is a position among the used roster entries, not a colony number, so each draw
 * translates it again and loads that record into game().colony. An action that reports the colony
 * lost sends control back through refresh_colonies, which ends the menu once no colony is left.
 */
#include "colonies/colony_command.h"

#include <cstdio>
#include <cstdlib>

#include "colonies/colony_menu.h"
#include "colonies/colony_menus.h"
#include "colonies/colony_report.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

const std::array<std::int16_t, colonies_per_player>& colonies() { return game().roster.colonies; }

// Asks for the 1st, 2nd, 3rd used entry until the search gives -1: a list of 5, no_colony, 8
// answers 0, 2, -1, so the count is 2.
int used_count() {
  int count = 0;
  while (used_colony_entry(colonies(), count + 1) >= 0) ++count;
  return count;
}

// n must lie between 1 and used_count(); past that the search gives -1, which is no valid index.
std::int16_t colony_of(int n) {
  return colonies()[static_cast<std::size_t>(used_colony_entry(colonies(), n))];
}

// Storing the player's record takes in the colonies other nodes took away meanwhile (a
// revolt, a conquest).
bool refresh_colonies() {
  store_roster();
  if (used_count() > 0) return true;
  clear_screen();
  char line[64];
  std::snprintf(line, sizeof line, "%sYou do not have any colonies!", colour_code(14));
  print_centered(line, 10);
  press_any_key("", "");
  return false;
}

// Lists the colonies and returns the one chosen, or current after an answer out of range.
int select_colony(int current) {
  clear_screen();
  door_printf("%s", colour_code(colony_text_colour));
  const int count = used_count();
  for (int n = 1; n <= count; ++n) {
    // Each name is read by loading the whole record, so game().colony ends up as the last colony
    // listed; the next draw of the menu loads the selected one again.
    load_colony(colony_of(n));
    door_printf("%2d. %s\r\n", n, game().colony.name);
  }
  const char* text = colour_code(colony_text_colour);
  const char* value = colour_code(colony_value_colour);
  door_printf("\r\n%sColony to work on (%sdefault = %u%s): %s", text, value,
              static_cast<unsigned>(current), text, value);
  char default_text[12];
  std::snprintf(default_text, sizeof default_text, "%d", current);
  char answer[3] = {};
  input_line(answer, 2, true, default_text, false);
  // Text that is not a number becomes 0, which fails the range test below and keeps the current
  // colony.
  const int chosen = std::atoi(answer);
  if (chosen >= 1 && chosen <= count) return chosen;
  door_printf("\a");
  return current;
}

int choose() {
  // The letters pair with the items in the order they are added, and colony_command switches on
  // the same letters, so change all three together.
  colony_menu menu("C O L O N Y   C O M M A N D", "WCSIPR");
  menu.add("Select Colony to work with");
  menu.add("Colony Report");
  menu.add("Stockpile Management");
  menu.add("Industry Management");
  menu.add("Planetary Operations");
  menu.add("Return to Central Command");
  return menu.choose(0);
}

}  // namespace

int used_colony_entry(const std::array<std::int16_t, colonies_per_player>& list, int n) {
  for (std::size_t entry = 0; entry < list.size(); ++entry) {
    // n drops only at used entries: with n = 2 and the list no_colony, 7, 9 it reaches 0 at entry
    // 2. An n below 1 never matches and ends in -1.
    if (list[entry] != no_colony && --n == 0) return static_cast<int>(entry);
  }
  return -1;
}

void colony_command() {
  if (!refresh_colonies()) return;
  int current = 1;
  run_menu_loop(
      colony_prompt_row,
      [&] {
        if (current > used_count()) current = 1;
        load_colony(colony_of(current));
        return choose();
      },
      [&](int key) {
        bool still_owned = true;
        switch (key) {
          case 'W':
            current = select_colony(current);
            break;
          case 'C':
            colony_report(false);
            break;
          case 'S':
            still_owned = stockpile_management();
            break;
          case 'I':
            still_owned = industry_management();
            break;
          case 'P':
            still_owned = planetary_operations();
            break;
          case 'R':
            return false;
          default:
            break;
        }
        if (!still_owned) {
          if (!refresh_colonies()) return false;
          // A lost entry shifts the positions after it, so the old position could now mean another
          // colony.
          current = 1;
        }
        return true;
      });
}
