#include <cstddef>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/ship_class.h"
#include "flight/commands.h"
#include "flight/computer_ship_size.h"
#include "flight/errors.h"
#include "flight/flight_navigation.h"
#include "flight/flight_state.h"
#include "flight/movement_events.h"
#include "flight/report_line.h"
#include "flight/sensor_arguments.h"
#include "flight/sensor_commands.h"

namespace {

constexpr int highest_ship_id = 1000;

// Another player's ship as the roster holds it (a pilot in flight on another node as last
// stored), read into a copy of its own; the caller's own as it flies now.
bool player_ship_size(int slot, ship_size& size) {
  load_index();
  if (slot >= player_slots() || game().index[static_cast<std::size_t>(slot)].user_name[0] == '\0')
    return false;
  if (slot == game().current_slot) {
    size = {game().roster.ship.hulls, game().roster.ship.hull_points};
    return true;
  }
  roster_record other;
  load_roster_of(slot, other);
  size = {other.ship.hulls, other.ship.hull_points};
  return true;
}

// Without hulls there is nothing left of the ship to measure.
long hull_damage(const ship_size& size) {
  if (size.hulls <= 0) return 100;
  return 100 - long{size.hull_points} / size.hulls;
}

std::vector<std::string> size_lines(const char* kind, int number, const ship_size& size) {
  return {report_line("%s Ship %d", kind, number), "",
          report_line("  Size       : %s", ship_class_name(size.hulls)),
          report_line("  Hull Damage: %3ld%%", hull_damage(size))};
}

}  // namespace

void size_up_command() {
  const int number = read_ship_argument(flight().command.words[1]);
  if (number < 0 || number > highest_ship_id) {
    show_error(flight_error::not_a_ship_id);
    return;
  }
  ship_size size;
  const bool player = number < player_slots();
  if (!(player ? player_ship_size(number, size) : computer_ship_size(number, size))) {
    show_error(flight_error::unknown_ship);
    return;
  }
  const char* kind = player || number < first_skree_number ? "Imperial" : "Skree";
  flight_movement().events->report(size_lines(kind, number, size), report_colour);
}
