/*
 * Draws the galaxy as an SVG figure with a legend, written straight to an open file. Colony
 * records are first turned into marks that settle who holds each one; position, colour, title and
 * legend are then derived from the marks. Stars, teams and the player index are taken from the
 * shared game state and must be loaded beforehand, as nothing here reads them in. A mark points at
 * its colony record instead of holding it, so the records must outlive the marks.
 */
#include "community/galaxy_map.h"

#include <cmath>
#include <set>

#include "community/web_text.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/home_worlds.h"

namespace {

constexpr std::int16_t independent_owner = -2;
constexpr std::int16_t imperial_owner = -3;
// A colony's mark sits beside its star, one direction for each planet of the system, so that
// the colonies of one system stay apart.
constexpr double colony_offset = 6.0;
// An eighth of a full turn, which gives eight separate directions.
constexpr double planet_angle = 3.14159265358979 / 4.0;

const char* const no_team_colour = "#f2f2f2";
const char* const independent_colour = "#a3abbd";
const char* const imperial_colour = "#f5c542";

// Star coordinates are scaled down by 100 to the units of the 1000 by 1000 view box, so an x of
// 25000 is drawn at 250.
double map_x(const star_position& star) { return star.x / 100.0; }
double map_y(const star_position& star) { return star.y / 100.0; }

// Null for a system number outside the star table; the caller then draws no mark.
const star_position* star_of(const colony_record& colony) {
  if (colony.system < 0 || colony.system >= star_count) return nullptr;
  return &game().stars[static_cast<std::size_t>(colony.system)];
}

// Null means that no fixed colour applies and the colour must come from the team number, which is
// valid for exactly that holder.
const char* colour_of(const map_colony& mark) {
  switch (mark.holder) {
    case colony_holder::captain_without_team:
      return no_team_colour;
    case colony_holder::independent:
      return independent_colour;
    case colony_holder::imperial:
      return imperial_colour;
    case colony_holder::captain:
      break;
  }
  return nullptr;
}

// The team number may index the table only for a Captain on a team; other marks carry no_team and
// get an empty name, which leaves the brackets out of the title.
std::string team_name_of(const map_colony& mark) {
  if (mark.holder != colony_holder::captain) return "";
  return game().teams[static_cast<std::size_t>(mark.team)].name;
}

// Each name is escaped by itself because the result is placed in the markup as it is. The form is
// "Colony, Owner (Team)".
std::string title_of(const map_colony& mark) {
  std::string title = html_escaped(mark.colony->name) + ", " + html_escaped(mark.owner);
  const std::string team = team_name_of(mark);
  if (!team.empty()) title += " (" + html_escaped(team) + ")";
  return title;
}

void write_stars(std::FILE* out) {
  std::fprintf(out, "<g class=\"stars\" fill=\"#5d6680\">\n");
  for (const star_position& star : game().stars) {
    std::fprintf(out, "<circle class=\"star\" cx=\"%.1f\" cy=\"%.1f\" r=\"1.6\"/>\n", map_x(star),
                 map_y(star));
  }
  std::fprintf(out, "</g>\n");
}

void write_home_systems(std::FILE* out) {
  std::fprintf(out,
               "<g class=\"imperial-worlds\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\">\n",
               imperial_colour);
  // The position in home_worlds is also the star number, so the home systems are the first entries
  // of the star table and the two orders must stay matched.
  for (std::size_t system = 0; system < home_worlds.size(); ++system) {
    const star_position& star = game().stars[system];
    // Radius 11 encloses the colony marks of the system, which reach 6 + 4.2 = 10.2 from the star.
    std::fprintf(out,
                 "<circle class=\"imperial-world\" cx=\"%.1f\" cy=\"%.1f\" r=\"11\">"
                 "<title>%s, Imperial world</title></circle>\n",
                 map_x(star), map_y(star), home_worlds[system].name);
  }
  std::fprintf(out, "</g>\n");
}

void write_colony(std::FILE* out, const map_colony& mark) {
  const star_position* star = star_of(*mark.colony);
  if (star == nullptr) return;
  const double angle = mark.colony->planet * planet_angle;
  // Angles run clockwise from straight up; the cosine is subtracted because y grows downwards in
  // SVG. Planet 0 is drawn 6 units above its star and planet 2, at 90 degrees, 6 units to its
  // right.
  const double x = map_x(*star) + colony_offset * std::sin(angle);
  const double y = map_y(*star) - colony_offset * std::cos(angle);
  const char* fixed = colour_of(mark);
  const std::string fill = fixed != nullptr ? fixed : team_colour(mark.team);
  const char* shape = mark.holder == colony_holder::independent ? " fill-opacity=\"0.35\"" : "";
  std::fprintf(out,
               "<circle class=\"colony\" data-colony=\"%d\" cx=\"%.1f\" cy=\"%.1f\" r=\"4.2\" "
               "fill=\"%s\"%s><title>%s</title></circle>\n",
               mark.colony->number, x, y, fill.c_str(), shape, title_of(mark).c_str());
}

// The label is written as markup, since team labels contain a span, so callers must escape any
// name they put into it.
void legend_item(std::FILE* out, const std::string& colour, const std::string& label) {
  std::fprintf(out, "<li><span class=\"swatch\" style=\"background:%s\"></span>%s</li>\n",
               colour.c_str(), label.c_str());
}

void write_legend(std::FILE* out, std::span<const map_colony> colonies) {
  // The set lists each team once and in order of number: colonies held by teams 4, 2 and 4 give
  // two entries, 2 and then 4.
  std::set<std::int16_t> teams;
  for (const map_colony& mark : colonies) {
    if (mark.holder == colony_holder::captain) teams.insert(mark.team);
  }
  std::fprintf(out, "<ul class=\"legend\">\n");
  for (const std::int16_t team : teams) {
    const team_record& record = game().teams[static_cast<std::size_t>(team)];
    legend_item(out, team_colour(team),
                html_escaped(record.name) + " <span class=\"flag-text\">[" +
                    html_escaped(record.flag) + "]</span>");
  }
  legend_item(out, no_team_colour, "Captain of no team");
  legend_item(out, independent_colour, "Independent colony");
  legend_item(out, imperial_colour, "Imperial world (ringed: a home system)");
  // The same colour is written out in write_stars; change both together or the legend no longer
  // matches the map.
  legend_item(out, "#5d6680", "Star system; its free colonies are not marked");
  std::fprintf(out, "</ul>\n");
}

}  // namespace

namespace {

// Fills the mark and returns true for a held colony. Other owner numbers, such as -1 or a slot
// beyond the player table, return false and leave the mark only partly set, so it must not be used
// then. A holder of captain guarantees a team number within the team table, which the colour and
// name lookups rely on.
bool map_colony_of(const colony_record& colony, map_colony& out) {
  out.colony = &colony;
  out.team = no_team;
  if (colony.owner == independent_owner) {
    out.holder = colony_holder::independent;
    out.owner = "Independent";
    return true;
  }
  if (colony.owner == imperial_owner) {
    out.holder = colony_holder::imperial;
    out.owner = "Imperial";
    return true;
  }
  if (colony.owner < 0 || colony.owner >= player_slots()) return false;
  const index_entry& captain = game().index[static_cast<std::size_t>(colony.owner)];
  out.owner = captain.captain_name;
  const bool on_a_team = captain.team >= 0 && captain.team < team_count;
  out.holder = on_a_team ? colony_holder::captain : colony_holder::captain_without_team;
  if (on_a_team) out.team = captain.team;
  return true;
}

}  // namespace

std::vector<map_colony> map_colonies(std::span<const colony_record> colonies) {
  std::vector<map_colony> marks;
  // One mark serves all the records: every path that returns true sets colony, team, holder and
  // owner, so nothing of the previous colony carries over.
  map_colony mark{};
  for (const colony_record& colony : colonies) {
    if (map_colony_of(colony, mark)) marks.push_back(mark);
  }
  return marks;
}

std::string team_colour(std::int16_t team) {
  // Steps of the golden angle keep neighbouring team numbers far apart on the colour wheel.
  const int hue = static_cast<int>(std::lround(team * 137.508)) % 360;
  char colour[32];
  std::snprintf(colour, sizeof colour, "hsl(%d,80%%,62%%)", hue);
  return colour;
}

void write_galaxy_map(std::FILE* out, std::span<const map_colony> colonies) {
  std::fprintf(out,
               "<h2>The galaxy</h2>\n<figure class=\"map\">\n"
               "<svg id=\"galaxy\" viewBox=\"0 0 1000 1000\" role=\"img\" "
               "aria-labelledby=\"galaxy-title\">\n"
               "<title id=\"galaxy-title\">The galaxy: %zu held colonies</title>\n"
               "<rect width=\"1000\" height=\"1000\" fill=\"#05070d\"/>\n",
               colonies.size());
  // SVG paints in document order, so the colonies come last and lie over the stars and the rings.
  write_stars(out);
  write_home_systems(out);
  std::fprintf(out, "<g class=\"colonies\" stroke=\"#05070d\" stroke-width=\"0.8\">\n");
  for (const map_colony& mark : colonies) write_colony(out, mark);
  std::fprintf(out, "</g>\n</svg>\n<figcaption>\n");
  write_legend(out, colonies);
  std::fprintf(out, "</figcaption>\n</figure>\n");
}
