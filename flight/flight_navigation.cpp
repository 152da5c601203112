/*
 * Connects the movement and helm code to the running flight. flight_movement gathers the state
 * they work on, flight_events carries out what movement asks for, and the command functions pass
 * on the typed words and show an error popup if one comes back.
 */
#include "flight/flight_navigation.h"

#include <cstddef>

#include "community/exploration.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/hits.h"
#include "flight/missiles.h"
#include "flight/movement.h"
#include "flight/nav_commands.h"
#include "flight/upkeep.h"

namespace {

// Ships keep up their shields and launchers and missiles chase and strike by the weapons rules;
// until teams come into flight no team shares explored systems.
class flight_events final : public movement_events {
 public:
  void report(const std::vector<std::string>& lines, int colour) override {
    clear_messages();
    for (std::size_t line = 0; line < lines.size(); ++line) {
      // The text goes through %s so that a percent sign in it is not read as a format.
      set_message(static_cast<int>(line), "%s", lines[line].c_str());
    }
    show_messages(colour);
  }
  // The leading :: is needed here and below: without it the method would call itself without end.
  void ship_upkeep(space_object& ship) override { ::ship_upkeep(ship); }
  bool track_target(space_object& missile) override { return ::track_target(missile); }
  void missile_hit(space_object& missile) override { ::missile_hit(missile); }
  void share_explored() override { share_exploration(); }
};

// Contexts hold its address, so it has to outlive each of them.
flight_events events;

letter_targets shown_letters() {
  letter_targets targets;
  const auto& letters = flight().display.letters;
  for (std::size_t i = 0; i < targets.size() && i < letters.size(); ++i) {
    targets[i] = {letters[i].type, letters[i].id, letters[i].cell_x, letters[i].cell_y};
  }
  return targets;
}

void show_any_error(helm_result error) {
  if (error) show_error(*error);
}

const char* word(int index) { return flight().command.words[index]; }

}  // namespace

// Built afresh for each call, so that the time and the player's slot are current.
movement_context flight_movement() {
  flight_state& f = flight();
  return {f.objects, f.own_slot, flight_now(), &events, &f.systems};
}

void move_flight_objects() { move_all(flight_movement()); }

void warp_command() {
  // Cleared before the command is checked, so even a refused warp ends it; a heading change leaves
  // it alone.
  flight().air_superiority = false;
  show_any_error(command_war(flight_movement(), word(1)));
}

void heading_command() { show_any_error(command_hea(flight_movement(), word(1))); }

void navigation_command() {
  flight().air_superiority = false;
  show_any_error(command_nav(flight_movement(), shown_letters(), word(1), word(2)));
}
