/*
 * Carries out the player's WAR, HEA and NAV commands on the ship's own entry in the object table.
 * WAR and HEA first run move_all, so the old speed and heading apply up to now, and then release
 * the AutoNav lock. NAV turns its words into a target, stores it through set_course_for and lets
 * confirm_lock report it and break orbit. Bad input comes back as an error, while a refused warp
 * entry is reported as a message and counts as a completed command.
 */
#include "flight/nav_commands.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/errors.h"
#include "flight/movement.h"
#include "flight/navigation.h"
#include "flight/report_line.h"
#include "flight/star_systems.h"
#include "flight/warp.h"

namespace {

constexpr std::int16_t star_letter = 3;
constexpr std::int16_t planet_letter = 4;
// Coordinates are typed in map cells of 100 units; the last cell inside the frame.
constexpr long last_cell = (frame_wrap - 1) / 100;

space_object& own_ship(const movement_context& context) {
  return context.objects[static_cast<std::size_t>(context.own_slot)];
}

// Writes the target and its flags together, so that nothing of an earlier lock remains. target is
// a star or planet number, or no_system for a bare point; leaving means that x and y are galaxy
// coordinates although the ship is still inside a system.
void set_course_for(space_object& ship, std::int32_t x, std::int32_t y, std::int16_t target,
                    bool leaving) {
  ship.nav_target_x = x;
  ship.nav_target_y = y;
  ship.nav_target_system = target;
  ship.leaving_system = leaving ? 1 : 0;
  ship.nav_lock = 1;
}

// Speed is tested first because clear_for_warp also refuses a slow ship, which would then get the
// message about nearby bodies.
void enter_warp(const movement_context& context, space_object& ship) {
  if (ship.speed < warp_entry_speed) {
    context.events->report({" \aThe ship must be at Sublight 0.90", " or better to enter Warp."},
                           warning_colour);
  } else if (!clear_for_warp(context, ship)) {
    context.events->report({" \aThe ship would be destroyed by", " attempting to enter Warp when",
                            " within 5 AU of a planet or star."},
                           warning_colour);
  } else {
    leave_system(context, ship);
  }
}

helm_result lock_on_planet(space_object& ship, const char* number_word) {
  const long planet = read_whole(number_word);
  // The range is checked before the number is used as an index, and the loaded system's planets
  // count just for a ship inside a system.
  if (!in_star_system(ship) || planet < 0 || planet >= planets_per_system)
    return flight_error::no_such_planet;
  const planet_entry& entry = game().system.planets[static_cast<std::size_t>(planet)];
  if (entry.exists == 0) return flight_error::no_such_planet;
  set_course_for(ship, entry.x, entry.y, static_cast<std::int16_t>(planet), false);
  return no_command_error;
}

helm_result autonav_off(space_object& ship) {
  if (ship.nav_lock == 0) return flight_error::autonav_not_on;
  ship.nav_lock = 0;
  return no_command_error;
}

helm_result lock_on_letter(space_object& ship, const letter_target& shown) {
  if (shown.type == 0) return flight_error::no_destination;
  std::int16_t target = no_system;
  // Inside a system the star on display is the system's own, so it is steered for as a bare point.
  // Ships and other objects also lose their id.
  if (shown.type == star_letter && !in_star_system(ship)) target = shown.id;
  if (shown.type == planet_letter) target = shown.id;
  // Aims at the middle of the cell: cell 503 becomes 50350.
  set_course_for(ship, shown.cell_x * 100 + 50, shown.cell_y * 100 + 50, target, false);
  return no_command_error;
}

helm_result lock_on_star(space_object& ship, const char* number_word) {
  const long star = read_whole(number_word);
  if (star < 0 || star >= star_count) return flight_error::bad_star;
  // The system's own star lies at the centre of the system's frame, so its galaxy position must
  // not be used and the ship need not leave.
  if (star == ship.system) {
    set_course_for(ship, star_centre, star_centre, no_system, false);
  } else {
    const star_position& position = game().stars[static_cast<std::size_t>(star)];
    set_course_for(ship, position.x, position.y, static_cast<std::int16_t>(star),
                   in_star_system(ship));
  }
  return no_command_error;
}

helm_result lock_on_coordinates(space_object& ship, const char* x_word, const char* y_word) {
  const long x = read_whole(x_word);
  const long y = read_whole(y_word);
  if (x < 0 || x > last_cell || y < 0 || y > last_cell) return flight_error::no_destination;
  set_course_for(ship, static_cast<std::int32_t>(x * 100), static_cast<std::int32_t>(y * 100),
                 no_system, false);
  return no_command_error;
}

helm_result choose_target(space_object& ship, const letter_targets& letters, const char* first_word,
                          const char* second_word) {
  const auto letter = [&](int i) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(first_word[i])));
  };
  const char first = letter(0);
  // PL and OF must be tested before the single letters, since P and O are also letters of the
  // object list. A lone "P" has the terminator as its second character and falls through to the
  // list.
  if (first == 'P' && letter(1) == 'L') return lock_on_planet(ship, second_word);
  if (first == 'O' && letter(1) == 'F') return autonav_off(ship);
  if (first >= 'A' && first < 'A' + target_letter_count) {
    return lock_on_letter(ship, letters[static_cast<std::size_t>(first - 'A')]);
  }
  if (first == 'S') return lock_on_star(ship, second_word);
  return lock_on_coordinates(ship, first_word, second_word);
}

// Where the lock is measured from: the ship, or while it leaves a system that system's star.
star_position lock_origin(const space_object& ship) {
  // Ship and target are in different frames here, so the star's galaxy position stands in for the
  // ship's.
  if (ship.leaving_system != 0 && in_star_system(ship))
    return game().stars[static_cast<std::size_t>(ship.system)];
  return {ship.x, ship.y};
}

void confirm_lock(const movement_context& context, space_object& ship) {
  const star_position from = lock_origin(ship);
  const bool galaxy_units = !in_star_system(ship) || ship.leaving_system != 0;
  const std::int32_t to_go = distance(from.x, from.y, ship.nav_target_x, ship.nav_target_y);
  const int heading = bearing(game().angles, ship.nav_target_x, ship.nav_target_y, from.x, from.y);
  const long target_x = ship.nav_target_x / 100;
  const long target_y = ship.nav_target_y / 100;
  std::vector<std::string> lines;
  if (ship.nav_target_system == no_system) {
    lines.push_back(report_line(" Navigation lock on %ld,%ld.", target_x, target_y));
  } else {
    lines.push_back(report_line(
        galaxy_units ? " Navigation lock on Star %d at" : " Navigation lock on Planet %d at",
        int{ship.nav_target_system}));
    lines.push_back(report_line(" coordinates %ld,%ld.", target_x, target_y));
  }
  // 100 galaxy units make a light year and 200 system units an AU, so 500 units read 5.00 ly and
  // 200 units 1.00 AU.
  lines.push_back(galaxy_units ? report_line("    Distance: %7.2f ly", to_go * 0.01)
                               : report_line("    Distance: %7.2f AU", to_go * 0.005));
  lines.push_back(report_line("    Heading :     %03u", static_cast<unsigned>(heading)));
  context.events->report(lines, report_colour);
  // A ship in orbit departs straight along the bearing, with course set as well as heading, so it
  // has no turn to make.
  if (ship.planet != no_planet) {
    ship.planet = no_planet;
    ship.heading = static_cast<std::int16_t>(heading);
    ship.course = static_cast<std::int16_t>(heading);
  }
}

}  // namespace

helm_result command_war(const movement_context& context, const char* warp_word) {
  move_all(context);
  space_object& ship = own_ship(context);
  const double hundredths = std::trunc(read_decimal(warp_word) * 100.0);
  // Checked before the ship's orders change, so a refused factor keeps the lock and the target
  // speed. With max_warp 800, 8.01 gives 801 and is refused.
  if (hundredths < 0.0 || hundredths > ship.max_warp) return flight_error::bad_warp;
  const auto w = static_cast<std::int32_t>(hundredths);
  ship.nav_lock = 0;
  if (!in_star_system(ship)) {
    ship.target_speed = w;
  } else if (w < 100) {
    // Sublight targets are in thousandths of c: 0.5 gives w = 50 and a target of 500. WAR 0 keeps
    // a ship in orbit where it is.
    ship.target_speed = 10 * w;
    if (w != 0) ship.planet = no_planet;
  } else {
    enter_warp(context, ship);
  }
  return no_command_error;
}

helm_result command_hea(const movement_context& context, const char* heading_word) {
  move_all(context);
  space_object& ship = own_ship(context);
  const long heading = read_whole(heading_word);
  if (heading < 0 || heading > 359) return flight_error::bad_heading;
  // Only the wanted heading is set; later movement steps turn the course towards it.
  ship.heading = static_cast<std::int16_t>(heading);
  ship.nav_lock = 0;
  return no_command_error;
}

helm_result command_nav(const movement_context& context, const letter_targets& letters,
                        const char* first_word, const char* second_word) {
  space_object& ship = own_ship(context);
  const helm_result error = choose_target(ship, letters, first_word, second_word);
  if (error != no_command_error) {
    // A refused NAV also releases a lock that was on before.
    ship.nav_lock = 0;
    return error;
  }
  // NAV OFF succeeds with the lock at 0 and has nothing to confirm.
  if (ship.nav_lock != 0) confirm_lock(context, ship);
  return no_command_error;
}
