/*
 * Builds the text of scans, searches and the star finder. Objects are measured from the ship, but
 * stars in the galaxy from the ship's system when it is inside one, as positions within a system
 * use a separate frame and scale. The in_system flag carries that choice to the range test and the
 * units shown. Scans list the star or stars first and hand the number of lines to list_contacts,
 * so both parts share one page limit.
 */
#include "flight/sensor_lines.h"

#include <cstdlib>

#include "core/game_state.h"
#include "flight/computer_ship_size.h"
#include "flight/movement_events.h"
#include "flight/navigation.h"
#include "flight/report_line.h"
#include "flight/star_systems.h"

namespace {

struct point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A cheap box test made before the true distance; a point in a corner of the box passes here and
// still fails the distance check. The 64-bit subtraction keeps coordinates that lie far apart from
// overflowing.
bool near_on_both_axes(point a, point b, std::int64_t reach) {
  return std::llabs(std::int64_t{a.x} - b.x) <= reach &&
         std::llabs(std::int64_t{a.y} - b.y) <= reach;
}

// The target goes first: swapping the two points would give the heading back from the target.
unsigned heading_to(point target, point origin) {
  return static_cast<unsigned>(bearing(game().angles, target.x, target.y, origin.x, origin.y));
}

// Inside a system its units are half an AU, so the reach on each axis and the distance double.
bool in_contact_range(point ship, point other, std::int32_t radius, bool in_system) {
  // For a search of 10 AU the radius is 1000 and the reach 2000 units: a ship 1800 units away
  // halves to 900 and is in range, one at 2200 halves to 1100 and is not.
  const std::int64_t scale = in_system ? 2 : 1;
  if (!near_on_both_axes(ship, other, scale * radius)) return false;
  return distance(ship.x, ship.y, other.x, other.y) / scale <= radius;
}

const char* contact_label(const space_object& object) {
  // The labels are padded to 14 characters, like those for stars and planets, so the numbers line
  // up in a column.
  if (object.object_type != ship_object) return " Missile/Probe";
  return object.owner < first_skree_number ? " Imperial Ship" : "    Skree Ship";
}

bool is_contact(const space_object& object, const sensor_view& view, bool enemies_only) {
  const space_object& ship = view.own();
  // The player's ship is known by its address, so the object must be an element of the view's own
  // table and not a copy. Two objects in interstellar space both have no_system and so count as
  // being in the same place.
  if (&object == &ship || object.free != 0 || object.system != ship.system) return false;
  // Missiles and probes carry their owner's number, so this drops the player's own as well.
  return !enemies_only || object.owner != ship.owner;
}

point galaxy_position(int star) {
  const star_position& p = game().stars[static_cast<std::size_t>(star)];
  return {p.x, p.y};
}

// Where star scans and the star finder measure from: the ship, or its system's star.
point galaxy_observer(const space_object& ship) {
  // Inside a system the ship's x and y are local to it and cannot be compared with star positions.
  return in_star_system(ship) ? galaxy_position(ship.system) : point{ship.x, ship.y};
}

// One result: inside a system in AU (half an AU to 100 units), else in light years.
void add_result(std::vector<std::string>& lines, const char* kind, int number, point to, point from,
                bool in_system) {
  // The same 300 units read as 1.50 AU inside a system and as 3.00 ly outside.
  const std::int32_t units = distance(from.x, from.y, to.x, to.y);
  lines.push_back(report_line("%s %3d: %6.2f %s Hdg %03u", kind, number,
                              in_system ? units * 0.005 : units * 0.01, in_system ? "AU" : "ly",
                              heading_to(to, from)));
}

// The system's star and its planets, in AU from the ship.
int list_system(std::vector<std::string>& lines, point ship) {
  const point star{star_centre, star_centre};
  add_result(lines, "          Star", game().system.number, star, ship, true);
  // The star has taken the first line of the page.
  int written = 1;
  for (std::size_t i = 0; i < game().system.planets.size(); ++i) {
    const planet_entry& planet = game().system.planets[i];
    if (planet.exists == 0 || written >= result_line_limit) continue;
    // The index is the planet's number, so a missing planet leaves a gap and does not shift the
    // later ones.
    add_result(lines, "        Planet", static_cast<int>(i), {planet.x, planet.y}, ship, true);
    ++written;
  }
  return written;
}

// The stars within radius of the centre in the galaxy; returns how many were listed.
int list_stars(std::vector<std::string>& lines, point centre, std::int32_t radius) {
  int counted = 0;
  for (int star = 0; star < star_count; ++star) {
    const point at = galaxy_position(star);
    if (!near_on_both_axes(centre, at, radius)) continue;
    if (distance(centre.x, centre.y, at.x, at.y) > radius) continue;
    if (counted < result_line_limit) add_result(lines, "          Star", star, at, centre, false);
    ++counted;
  }
  // Cut to the lines really written, because list_contacts goes on counting from this number.
  return counted < result_line_limit ? counted : result_line_limit;
}

void note_nothing_found(std::vector<std::string>& lines) {
  // A single line is the heading alone. A scan of a system does not get here with one, since its
  // star is listed unconditionally.
  if (lines.size() == 1) lines.emplace_back("  Nothing found.");
}

}  // namespace

int list_contacts(std::vector<std::string>& lines, int written, std::int32_t radius, bool in_system,
                  bool enemies_only, const sensor_view& view) {
  const point ship{view.own().x, view.own().y};
  int count = written;
  for (const space_object& object : view.objects) {
    if (!is_contact(object, view, enemies_only)) continue;
    if (!in_contact_range(ship, {object.x, object.y}, radius, in_system)) continue;
    // Counting goes on past the page limit, so the caller learns of matches that got no line: 24
    // ships in range return 24 but add 18 lines.
    ++count;
    if (count <= result_line_limit) {
      add_result(lines, contact_label(object), object.owner, {object.x, object.y}, ship, in_system);
    }
  }
  return count;
}

std::vector<std::string> scan_lines(const sensor_view& view, std::int32_t radius, bool star_scan) {
  const space_object& ship = view.own();
  const bool in_system = in_star_system(ship);
  std::vector<std::string> lines;
  if (in_system && !star_scan) {
    lines.emplace_back("Scanning star system.");
    const int written = list_system(lines, {ship.x, ship.y});
    // The typed radius plays no part in this branch.
    list_contacts(lines, written, whole_system_radius, true, false, view);
  } else {
    lines.push_back(report_line("Scanning %0.0f ly radius.", radius * 0.01));
    const int written = list_stars(lines, galaxy_observer(ship), radius);
    // One radius serves two scales in a star scan made inside a system: 4000 takes in stars up to
    // 40 ly from the system's star and contacts up to 40 AU from the ship.
    list_contacts(lines, written, radius, in_system, false, view);
  }
  note_nothing_found(lines);
  return lines;
}

std::vector<std::string> search_lines(const sensor_view& view, std::int32_t radius,
                                      bool enemies_only) {
  const bool in_system = in_star_system(view.own());
  std::vector<std::string> lines;
  lines.push_back(report_line(
      in_system ? "Searching %0.0f AU radius." : "Searching %0.0f ly radius.", radius * 0.01));
  list_contacts(lines, 0, radius, in_system, enemies_only, view);
  note_nothing_found(lines);
  return lines;
}

std::vector<std::string> find_star_lines(const space_object& ship, int star) {
  const point from = galaxy_observer(ship);
  const point at = galaxy_position(star);
  return {report_line(" - Found Star %u -", static_cast<unsigned>(star)),
          report_line("   Coordinates: %3ld,%ld", long{at.x / 100}, long{at.y / 100}),
          report_line("   Distance   : %7.2f ly", distance(from.x, from.y, at.x, at.y) * 0.01),
          report_line("   Heading    :     %03u", heading_to(at, from))};
}
