/*
 * Loops over the main menu, starting the activity that belongs to the chosen key and then asking
 * again. The ship's hull points are read anew on each pass and decide whether the second entry
 * flies or builds, so a ship lost in flight changes the menu at once. Flight is also given the
 * function that pages the sysop.
 */
#include "app/central_command.h"

#include <cstdio>

#include "app/build_ship.h"
#include "app/imperial_control.h"
#include "colonies/colony_command.h"
#include "community/star_lounge.h"
#include "core/game_state.h"
#include "door/door.h"
#include "flight/flight.h"
#include "flight/lane_ships.h"

namespace {

void report_ship_destroyed() {
  game_state& g = game();
  clear_screen();
  char line[128];
  if (g.killer_name[0] != '\0') {
    std::snprintf(line, sizeof line, "%sYour ship has just been destroyed by %s%s%s.",
                  colour_code(12), colour_code(13), g.killer_name, colour_code(12));
    // Cleared once shown, so that a later loss without a killer's name is not put down to this
    // one.
    g.killer_name[0] = '\0';
  } else {
    std::snprintf(line, sizeof line, "%sYour ship has just been destroyed.", colour_code(12));
  }
  print_centered(line, 10);
  press_any_key("Press [RETURN] to continue...", "\r\n");
}

void flight_line() {
  flight().summon_sysop = summon_sysop;
  run_flight();
  game_state& g = game();
  g.unauthorized_exit = false;
  if (g.roster.ship.hull_points == 0) report_ship_destroyed();
}

int choose(bool has_ship) {
  const char* items[] = {"Star Lounge",      has_ship ? "Flight Line" : "Build your ship",
                         "Colony Command",   "Imperial Control",
                         "Exit Void Lancer", ""};
  // Keys match the items by position, so the second letter changes together with the second text.
  const char* keys = has_ship ? "SFCIE" : "SBCIE";
  char title[64];
  menu_title(title, sizeof title, "C E N T R A L   C O M M A N D", game().is_sysop);
  set_expert_allowed(true);
  return run_menu("", title, items, keys, 0, 3, 1, 15, 7);
}

}  // namespace

void central_command() {
  for (;;) {
    set_exit_prompt_shown(false);
    switch (choose(game().roster.ship.hull_points != 0)) {
      case 'S':
        star_lounge(computer_ship_lanes);
        break;
      case 'F':
        flight_line();
        break;
      case 'B':
        build_ship();
        break;
      case 'C':
        colony_command();
        break;
      case 'I':
        imperial_control();
        break;
      case 'E':
      case key_escape:
        // When the player decides to stay, the loop simply shows the menu again.
        confirm_exit(22);
        break;
      default:
        break;
    }
  }
}
