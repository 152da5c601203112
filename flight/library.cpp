/*
 * Builds the library's listings as lines of text and hands the planet report to the page window.
 * The reports describe whichever star system is loaded in the game state, so the caller loads the
 * wanted one first. With the setting for inhabited planets on, building a report also loads colony
 * records, which replaces the colony held in the game state.
 */
#include "flight/library.h"

#include <cstddef>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "flight/listing_page.h"
#include "flight/report_line.h"

namespace {

constexpr int library_page = 3;
constexpr std::size_t line_width = 37;
constexpr std::int16_t fuel_atmosphere = 2;

const char* const atmospheres[] = {"None", "Breathable", "Useable as fuel", "Mildly toxic",
                                   "Poisonous"};
constexpr int atmosphere_count = sizeof atmospheres / sizeof atmospheres[0];

// The names cover 0 to 4; a value outside them from the data file gives an empty text instead of a
// read past the table.
const char* atmosphere_name(std::int16_t atmosphere) {
  return atmosphere >= 0 && atmosphere < atmosphere_count ? atmospheres[atmosphere] : "";
}

// The runs of consecutive explored systems, "first" or "first-last".
std::vector<std::string> explored_runs(const std::array<std::uint8_t, star_count>& explored) {
  std::vector<std::string> runs;
  for (std::size_t first = 0; first < explored.size(); ++first) {
    if (explored[first] == 0) continue;
    std::size_t last = first;
    while (last + 1 < explored.size() && explored[last + 1] != 0) ++last;
    runs.push_back(last == first ? std::to_string(first)
                                 : std::to_string(first) + "-" + std::to_string(last));
    // Continues from the end of the run. With 3, 4 and 5 explored, first jumps from 3 to 5 and the
    // loop goes on at 6.
    first = last;
  }
  return runs;
}

// Overwrites game().colony when the planet has a colony number. A colony record whose owner is -1
// counts as uninhabited.
bool inhabited(const planet_entry& planet) {
  if (planet.colony == no_colony) return false;
  load_colony(planet.colony);
  return game().colony.owner != -1;
}

void list_planets(std::vector<std::string>& lines) {
  const star_system& system = game().system;
  lines.push_back(report_line("Star System %u", static_cast<unsigned>(system.number)));
  lines.emplace_back("");
  lines.emplace_back(" Planet   Orbit   Metal   Hab.   Fuel");
  lines.emplace_back(" ------  -------  -----  ------  ----");
  for (std::size_t i = 0; i < system.planets.size(); ++i) {
    const planet_entry& p = system.planets[i];
    // Missing planets are skipped but the index is not renumbered, so the number shown is the one
    // that selects the planet in describe_planet().
    if (p.exists == 0) continue;
    // The setting is tested first, so no colony is loaded when the marks are off.
    const char mark = settings().show_inhabited && inhabited(p) ? '*' : ' ';
    lines.push_back(report_line("  %c  %1u   %4.1f AU  %4.1f%%  %5.1f%%   %s", mark,
                                static_cast<unsigned>(i), p.orbit * 0.01, p.metal_content,
                                p.habitability, p.atmosphere == fuel_atmosphere ? "yes" : "no"));
  }
  lines.emplace_back("");
  if (settings().show_inhabited) lines.emplace_back("* denotes inhabited planet");
}

void describe_planet(std::vector<std::string>& lines, int which) {
  const planet_entry& p = game().system.planets[static_cast<std::size_t>(which)];
  lines.push_back(report_line("Star System %u, Planet %u",
                              static_cast<unsigned>(game().system.number),
                              static_cast<unsigned>(which)));
  lines.emplace_back("");
  lines.push_back(report_line("  Orbit        :   %4.1f AU", p.orbit * 0.01));
  // A rotation of 120 shows as 365.0 days and one of 240 as 182.5; the 120.0 keeps the division in
  // floating point.
  lines.push_back(report_line("  Rotation     : %6.1f days", 120.0 / p.rotation * 365.0));
  lines.push_back(report_line("  Gravity      :   %4.1f", p.gravity));
  lines.push_back(report_line("  Atmosphere   : %s", atmosphere_name(p.atmosphere)));
  lines.push_back(report_line("  Temperature  : %d to %d", int{p.temp_min}, int{p.temp_max}));
  lines.push_back(report_line("  Metal Content:   %4.1f%%", p.metal_content));
  lines.push_back(report_line("  Habitability :  %5.1f%%", p.habitability));
  if (settings().show_inhabited) {
    lines.push_back(inhabited(p) ? "  Inhabited    : Yes" : "  Inhabited    : No");
  }
}

}  // namespace

std::vector<std::string> library_list_lines(const std::array<std::uint8_t, star_count>& explored) {
  std::vector<std::string> lines = {" You have library records on stars:", ""};
  std::string line;
  for (const std::string& item : explored_runs(explored)) {
    // The line already ends in a space here. With 33 characters in it, a run of 4 makes exactly 37
    // and is added, while a run of 5 starts the next line.
    if (line.size() + item.size() > line_width) {
      lines.push_back(line);
      line = item + " ";
      continue;
    }
    line += item;
    // A full line goes out at once, as a separating space would make it 38 wide.
    if (line.size() == line_width) {
      lines.push_back(line);
      line.clear();
    } else {
      line += " ";
    }
  }
  // Added even when empty, so with no explored system the heading is followed by two blank lines.
  lines.push_back(line);
  return lines;
}

std::vector<std::string> library_report_lines(int which) {
  std::vector<std::string> lines = {"        Ship's Library Report", ""};
  if (which == all_planets) {
    list_planets(lines);
  } else {
    describe_planet(lines, which);
  }
  return lines;
}

void library_report(int which) { show_listing(library_page, library_report_lines(which)); }
