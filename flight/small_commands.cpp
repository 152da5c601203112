/*
 * Carries out the short flight commands: leaving the flight, switching shields, popup behaviour,
 * the defensive perimeter, the time left and paging the sysop. Arguments come from the words of
 * the current command. A command changes a flag or value in the flight or ship state, shows a
 * popup or error, or does both.
 */
#include <cctype>
#include <cstring>

#include "core/game_state.h"
#include "door/door.h"
#include "flight/command_handlers.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"

namespace {

// Coordinate units, 200 to the AU: 50 * 200 = 10000.
constexpr std::int32_t fifty_au = 10000;

const char* argument(int word) { return flight().command.words[word]; }

int first_letter(int word) { return std::toupper(static_cast<unsigned char>(argument(word)[0])); }

void show_popup(int colour, const char* first, const char* second, const char* third = "") {
  clear_messages();
  // Passed through "%s" so that a percent sign in a text is not read as a format.
  set_message(0, "%s", first);
  set_message(1, "%s", second);
  set_message(2, "%s", third);
  show_messages(colour);
}

}  // namespace

void end_command() {
  if (!in_orbit(false)) {
    show_popup(1, "\a>> You must be in orbit to END. <<", ">> Failure to do so results in  <<",
               ">> automatic self-destruction.  <<");
  } else if (enemy_within(fifty_au)) {
    show_popup(1, "\a>> You have enemies within <<", ">> 50 AU -- you must stay  <<",
               ">> and fight...            <<");
  } else {
    // Only a request: the flight is not ended within this function. Both the orbit and the enemy
    // test must have passed.
    flight().leave_requested = true;
  }
}

void shields_command() {
  ship_record& ship = game().roster.ship;
  switch (first_letter(1)) {
    case 'A':
      // Flips the raised flag alone; the shield level is not touched.
      ship.aft_shields = ship.aft_shields != 0 ? 0 : 1;
      break;
    case 'F':
      ship.fore_shields = ship.fore_shields != 0 ? 0 : 1;
      break;
    default:
      show_error(flight_error::fore_or_aft);
      break;
  }
}

void display_command() {
  popup_state& p = flight().popups;
  switch (first_letter(1)) {
    case 'R':
      show_popup(6, "The tactical display will now be", "redisplayed after a popup command",
                 "has been fully completed.");
      p.sticky_popups = false;
      if (p.page_kind == 1) restore_map();
      break;
    case 'S':
      show_popup(6, "Popup displays will now \"stick\"", "around even after the command has",
                 "been fully completed.");
      p.sticky_popups = true;
      break;
    default:
      show_popup(1, "\a>> Specify either \"sticky\" <<", ">> or \"restore\"            <<");
      break;
  }
}

void perimeter_command() {
  const std::int32_t radius = read_whole(argument(1));
  // A radius out of range leaves the old perimeter in force.
  if (!check_range(0, 150, radius, flight_error::radius_0_to_150)) return;
  // Kept in coordinate units, 100 to the light year: 150 becomes 15000, and 0 means off.
  flight().perimeter = radius * 100;
  clear_messages();
  set_message(0, " Defensive perimeter is now");
  if (radius == 0) {
    set_message(1, " turned off.");
  } else {
    set_message(1, " set to %d ly", radius);
  }
  show_messages(6);
}

void time_command() {
  if (!caller_online()) {
    show_popup(6, "Local users have no time", "limit.  Enjoy...");
    return;
  }
  clear_messages();
  // Whole minutes, rounded down: 119 seconds show as 1.
  set_message(0, "You have %ld minutes left", static_cast<long>(seconds_left_in_session()) / 60);
  show_messages(6);
}

void page_command() {
  char who[command_word_size];
  std::strcpy(who, argument(1));
  // Compared in upper case, so the word may be typed in either case.
  if (std::strcmp(upper_string(who), "SYSOP") != 0) {
    show_error(flight_error::only_the_sysop);
    return;
  }
  // The hook may be unset; the clock is stopped and the screen redrawn all the same.
  if (flight().summon_sysop != nullptr) flight().summon_sysop();
  stop_world_clock();
  full_redraw();
}
