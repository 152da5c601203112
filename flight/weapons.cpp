/*
 * Carries out the commands that load and fire the player's torpedoes, missiles and lasers. Each
 * command takes its words from the flight's command, checks slot, target or heading and fuel, and
 * shows an error and stops at the first check that fails. Fuel and ammunition are changed directly
 * in the player's object and ship record. Loading everything and firing a salvo let the world move
 * on between slots, so their loops look at the ship's state afresh each time round.
 */
#include "flight/weapons.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "core/game_state.h"
#include "flight/combatant.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_state.h"
#include "flight/hits.h"
#include "flight/missiles.h"
#include "flight/movement_events.h"
#include "flight/world_tick.h"

namespace {

constexpr int tube_count = 4;
constexpr int launcher_count = 3;
constexpr std::int32_t torpedo_fuel = 10000;
constexpr std::int32_t laser_fuel = 10000;
constexpr std::int32_t missile_fuel = 5000;

const char* argument(int word) { return flight().command.words[word]; }

int upper_first(const char* word) { return std::toupper(static_cast<unsigned char>(word[0])); }

ship_record& ship() { return game().roster.ship; }

// The loops that run ticks test this before each further slot, since the ship may be lost during a
// tick.
bool destroyed() { return ship().hull_points == 0; }

void report(int colour, const char* first, const char* second = "", const char* third = "") {
  clear_messages();
  set_message(0, "%s", first);
  set_message(1, "%s", second);
  set_message(2, "%s", third);
  show_messages(colour);
}

// Makes loading take time: the world advances after every slot filled by the all form, and a salvo
// uses the same step between launchers.
void tick_after_load() {
  world_tick();
  perimeter_check();
}

// A slot number 1 to count from a word, as an index; -1 after the error popup.
int read_slot(const char* word, int count, flight_error error) {
  const std::int32_t number = read_whole(word);
  if (!check_range(1, count, number, error)) return -1;
  // The player counts slots from 1, the arrays from 0, so tube 4 is index 3.
  return number - 1;
}

// Does not look at the stock, so the caller must make sure a torpedo is left. Returns false for a
// tube that is not empty, and load_torpedoes then spends no tick on it.
bool load_tube(int tube) {
  std::int16_t& held = ship().torpedo_tubes[static_cast<std::size_t>(tube)];
  if (held != slot_empty) return false;
  held = slot_loaded;
  --ship().torpedoes;
  report(report_colour, "Torpedo loaded");
  return true;
}

// Takes one missile at a time, into a launcher holding none or one; a full, damaged or unfitted
// launcher gives false and keeps the stock as it was. The caller checks the stock first.
bool load_launcher(int launcher) {
  std::int16_t& held = ship().missile_launchers[static_cast<std::size_t>(launcher)];
  if (held != slot_empty && held != slot_loaded) return false;
  ++held;
  --ship().missiles;
  report(report_colour, "Missile loaded");
  return true;
}

void load_torpedoes(const char* which) {
  if (is_all_word(which)) {
    // No return is needed after the error, because the loop's own stock test then fails at once.
    if (ship().torpedoes <= 0) show_error(flight_error::not_enough_torpedoes);
    for (int tube = 0; tube < tube_count && ship().torpedoes > 0 && !destroyed(); ++tube) {
      if (load_tube(tube)) tick_after_load();
    }
    return;
  }
  const int tube = read_slot(which, tube_count, flight_error::bad_tube);
  if (tube < 0) return;
  if (ship().torpedoes <= 0) {
    show_error(flight_error::not_enough_torpedoes);
    return;
  }
  load_tube(tube);
}

void load_missiles(const char* which) {
  if (is_all_word(which)) {
    if (ship().missiles <= 0) show_error(flight_error::not_enough_missiles);
    for (int launcher = 0; launcher < launcher_count; ++launcher) {
      // Two passes take an empty launcher up to a pair. One that already holds a missile is filled
      // by the first pass, and the second finds no room and costs no tick.
      for (int pass = 0; pass < 2 && ship().missiles > 0 && !destroyed(); ++pass) {
        if (load_launcher(launcher)) tick_after_load();
      }
    }
    return;
  }
  const int launcher = read_slot(which, launcher_count, flight_error::bad_launcher);
  if (launcher < 0) return;
  if (ship().missiles <= 0) {
    show_error(flight_error::not_enough_missiles);
    return;
  }
  load_launcher(launcher);
}

// An empty word does not count as a number, which also rejects a dash with nothing after it in
// read_target.
bool all_digits(const char* word) {
  if (word[0] == '\0') return false;
  for (const char* at = word; *at != '\0'; ++at) {
    if (std::isdigit(static_cast<unsigned char>(*at)) == 0) return false;
  }
  return true;
}

// Reverses the map's lettering, where entry 0 is shown as 'a'. A ship gives its id, and a missile
// or probe its id raised by small_target_values to keep the two ranges apart. Stars, planets and
// free entries give -1.
int read_letter_target(char letter) {
  const int index = letter - 'A';
  if (index < 0 || index >= letter_count) return -1;
  const letter_entry& shown = flight().display.letters[static_cast<std::size_t>(index)];
  if (shown.type == ship_object) return shown.id;
  if (shown.type == missile_object || shown.type == probe_object) {
    return small_target_values + shown.id;
  }
  return -1;
}

// Undoes the small_target_values offset so that the player sees the plain missile or probe number.
void launched(int launcher, int target, const char* count_line, const char* short_of_fuel) {
  clear_messages();
  set_message(0, "%s", count_line);
  set_message(1, "missile launcher #%d", launcher + 1);
  if (target >= small_target_values) {
    set_message(2, "at missile/probe %d", target - small_target_values);
  } else {
    set_message(2, "at ship %d", target);
  }
  set_message(4, "%s", short_of_fuel);
  show_messages(report_colour);
}

// Fires count missiles from the loaded launcher; the launcher empties even when only one of
// two could fly.
void fire_launcher(int launcher, int target, int count, bool second_lost) {
  space_object& own = own_object();
  // The launch comes first and is paid for only if it is accepted; a refused target costs neither
  // fuel nor missiles.
  if (!launch_missiles(flight().own_slot, target, count)) {
    show_error(flight_error::bad_target);
    return;
  }
  own.fuel -= missile_fuel * count;
  ship().missile_launchers[static_cast<std::size_t>(launcher)] = slot_empty;
  launched(launcher, target,
           count == 2 ? "Two missiles launched from" : "One missile launched from",
           second_lost ? "\a>> Not enough fuel for 2 <<" : "");
}

// Checks the target, then the launcher, then the fuel, so only the first problem is shown. With a
// pair loaded, 10000 fuel fires both missiles, while 7000 fires one, empties the launcher and
// warns about the second.
void fire_missiles_at(int launcher, const char* target_word) {
  const int target = read_target(target_word);
  if (target < 0) {
    show_error(flight_error::bad_target);
    return;
  }
  const std::int16_t held = ship().missile_launchers[static_cast<std::size_t>(launcher)];
  const std::int32_t fuel = own_object().fuel;
  if (held == slot_not_fitted) {
    show_error(flight_error::bad_launcher);
  } else if (held == slot_damaged) {
    clear_messages();
    set_message(0, "\a>> Launcher %d is damaged <<", launcher + 1);
    show_messages(warning_colour);
  } else if (held != slot_loaded && held != launcher_pair) {
    clear_messages();
    set_message(0, "\a>> Launcher %d is not loaded <<", launcher + 1);
    show_messages(warning_colour);
  } else if (fuel < missile_fuel) {
    show_error(flight_error::not_enough_fuel);
  } else if (held == launcher_pair && fuel >= 2 * missile_fuel) {
    fire_launcher(launcher, target, 2, false);
  } else {
    fire_launcher(launcher, target, 1, held == launcher_pair);
  }
}

// heading is written only when the value is within 0 to 359.
bool read_heading(const char* word, int& heading) {
  const std::int32_t value = read_whole(word);
  if (!check_range(0, 359, value, flight_error::bad_heading)) return false;
  heading = value;
  return true;
}

// Relies on torpedo_command having checked the fuel. The heading is read only once the tube is
// known to be loaded, and a bad one leaves the torpedo in its tube and the fuel untouched.
void fire_tube(int tube) {
  std::int16_t& held = ship().torpedo_tubes[static_cast<std::size_t>(tube)];
  if (held == slot_not_fitted) {
    show_error(flight_error::bad_tube);
  } else if (held == slot_damaged) {
    clear_messages();
    set_message(0, "\a>> Tube %d is damaged <<", tube + 1);
    show_messages(warning_colour);
  } else if (held != slot_loaded) {
    clear_messages();
    set_message(0, "\a>> Tube %d is not loaded <<", tube + 1);
    show_messages(warning_colour);
  } else {
    int heading = 0;
    if (!read_heading(argument(2), heading)) return;
    // held refers to the ship's own record, so this empties the real tube.
    held = slot_empty;
    clear_messages();
    set_message(0, " Torpedo tube %d fired", tube + 1);
    show_messages(report_colour);
    own_object().fuel -= torpedo_fuel;
    torpedo_strike(own_object(), heading);
  }
}

}  // namespace

// Accepts three forms: "12" is ship 12, "-12" is missile or probe 12, returned as
// small_target_values + 12, and a single letter in either case is looked up on the tactical map.
// Numbers above 999 and anything else give -1.
int read_target(const char* word) {
  if (word[0] == '-' && all_digits(word + 1)) {
    const std::int32_t k = read_whole(word + 1);
    return k <= 999 ? small_target_values + k : -1;
  }
  if (all_digits(word)) {
    const std::int32_t number = read_whole(word);
    return number <= 999 ? number : -1;
  }
  if (word[0] == '\0' || word[1] != '\0') return -1;
  return read_letter_target(static_cast<char>(upper_first(word)));
}

void load_command() {
  switch (upper_first(argument(1))) {
    case 'T':
      load_torpedoes(argument(2));
      break;
    case 'M':
      load_missiles(argument(2));
      break;
    default:
      show_error(flight_error::unknown_weapon);
      break;
  }
}

// Torpedoes fire only outside star systems, the reverse of the laser. Place, tube number and fuel
// are checked here; fire_tube checks the tube's state and the heading.
void torpedo_command() {
  if (own_object().system != no_system) {
    show_error(flight_error::must_be_in_hyperspace);
    return;
  }
  const int tube = read_slot(argument(1), tube_count, flight_error::bad_tube);
  if (tube < 0) return;
  if (own_object().fuel < torpedo_fuel) {
    show_error(flight_error::not_enough_fuel);
    return;
  }
  fire_tube(tube);
}

void missile_command() {
  const int launcher = read_slot(argument(1), launcher_count, flight_error::bad_launcher);
  if (launcher >= 0) fire_missiles_at(launcher, argument(2));
}

void salvo_command() {
  char target[command_word_size];
  // The copy keeps the target word fixed for the whole salvo, whatever happens to the command's
  // words during the ticks. The word is still looked up again for each launcher, so a letter
  // follows the map as it stands at that moment.
  std::strcpy(target, argument(1));
  for (int launcher = 0; launcher < launcher_count && !destroyed(); ++launcher) {
    const std::int16_t held = ship().missile_launchers[static_cast<std::size_t>(launcher)];
    // Launchers with nothing to fire are passed over without a message or a tick.
    if (held != slot_loaded && held != launcher_pair) continue;
    fire_missiles_at(launcher, target);
    tick_after_load();
  }
}

void laser_command() {
  if (own_object().system == no_system) {
    show_error(flight_error::must_be_in_normal_space);
    return;
  }
  int heading = 0;
  if (!read_heading(argument(1), heading)) return;
  // Exactly 10000 fuel is enough to fire; 9999 is not.
  if (own_object().fuel <= laser_fuel - 1) {
    show_error(flight_error::not_enough_fuel);
    return;
  }
  report(report_colour, " Laser fired");
  own_object().fuel -= laser_fuel;
  laser_strike(own_object(), heading);
}
