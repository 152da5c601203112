/*
 * Turns the scan, search and find commands into listings or a report. Scans and searches share one
 * path: the typed radius is checked against a rule, converted to coordinate units and passed with
 * the flight objects to the line builder, whose result goes to show_listing. Find skips the radius
 * and the page and reports its lines as a message.
 */
#include <cstdint>

#include "flight/commands.h"
#include "flight/errors.h"
#include "flight/flight_navigation.h"
#include "flight/flight_state.h"
#include "flight/listing_page.h"
#include "flight/movement_events.h"
#include "flight/sensor_arguments.h"
#include "flight/sensor_commands.h"
#include "flight/sensor_lines.h"

namespace {

constexpr int scan_page = 4;
constexpr int search_page = 9;

// The limits apply to the number as typed, before conversion to coordinate units.
struct radius_rule {
  std::int32_t highest = 0;
  std::int32_t fallback = 0;
  flight_error error = flight_error::unrecognized_command;
};
constexpr radius_rule scan_radius{50, 50, flight_error::radius_1_to_50};
constexpr radius_rule search_radius{300, 150, flight_error::radius_1_to_300};

// The radius typed in light years or AU, as coordinate units; false after the error popup.
bool read_radius(const radius_rule& rule, std::int32_t& units) {
  std::int32_t typed = read_whole(flight().command.words[1]);
  // A typed 0 counts as no radius and takes the fallback, while a negative number goes on to fail
  // the range check.
  if (typed == 0) typed = rule.fallback;
  if (!check_range(1, rule.highest, typed, rule.error)) return false;
  // A radius of 50 becomes 5000 units. On failure units is left untouched, so callers must test
  // the result first.
  units = typed * 100;
  return true;
}

sensor_view flight_view() { return {flight().objects, flight().own_slot}; }

void scan(bool star_scan) {
  std::int32_t radius = 0;
  if (read_radius(scan_radius, radius)) {
    show_listing(scan_page, scan_lines(flight_view(), radius, star_scan));
  }
}

void search(bool enemies_only) {
  std::int32_t radius = 0;
  if (read_radius(search_radius, radius)) {
    show_listing(search_page, search_lines(flight_view(), radius, enemies_only));
  }
}

}  // namespace

void scan_command() { scan(false); }

void star_scan_command() { scan(true); }

void search_command() { search(false); }

void enemy_search_command() { search(true); }

void find_command() {
  const int star = read_star_argument(flight().command.words[1]);
  if (star == no_argument) {
    show_error(flight_error::bad_star);
    return;
  }
  flight_movement().events->report(find_star_lines(own_object(), star), report_colour);
}
