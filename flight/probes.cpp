/*
 * Launches a probe from the player's ship once the star, fuel, probe stock and object slot have
 * all passed their checks. Each refusal shows a message and returns before anything is spent, so a
 * failed command costs neither fuel nor a probe.
 */
#include "flight/probes.h"

#include <cctype>
#include <cstddef>

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_state.h"
#include "flight/missiles.h"
#include "flight/movement_events.h"

namespace {

constexpr std::int16_t star_letter = 3;

// A star number from a word: digits, or a letter of the object list that shows a star; -1 for
// anything else.
int read_star(const char* word) {
  // The cast keeps characters with a negative value within what toupper accepts. The first
  // character alone decides whether the word is taken as a letter.
  const int letter = std::toupper(static_cast<unsigned char>(word[0]));
  if (letter >= 'A' && letter < 'A' + letter_count) {
    const letter_entry& shown = flight().display.letters[static_cast<std::size_t>(letter - 'A')];
    return shown.type == star_letter ? shown.id : -1;
  }
  return read_whole(word);
}

void refuse_launch() {
  clear_messages();
  set_message(0, "\a>> No room for another probe <<");
  show_messages(warning_colour);
}

}  // namespace

void probe_command() {
  const int star = read_star(flight().command.words[1]);
  if (star < 0 || star >= star_count) {
    show_error(flight_error::bad_star);
    return;
  }
  // Fuel is drawn from the flight object and probes from the roster's ship record, so a launch
  // changes both.
  space_object& own = own_object();
  ship_record& ship = game().roster.ship;
  if (own.fuel < probe_fuel) {
    show_error(flight_error::not_enough_fuel);
    return;
  }
  if (ship.probes <= 0) {
    show_error(flight_error::no_probes_left);
    return;
  }
  // A negative slot means no entry is free, so this must be tested before the probe is deducted.
  const int slot = free_small_entry();
  if (slot < 0) {
    refuse_launch();
    return;
  }
  --ship.probes;
  clear_messages();
  set_message(0, "Probe launched to Star %u", static_cast<unsigned>(star));
  show_messages(report_colour);
  launch_probe(flight().own_slot, star, slot);
  own.fuel -= probe_fuel;
}
