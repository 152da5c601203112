#include "community/standings_web.h"

#include <string>

#include "community/web_text.h"
#include "core/data_files.h"
#include "core/game_state.h"

namespace {

// One file to copy to a web server: the style and the few lines that sort a table by the
// column clicked travel inside the page.
constexpr const char* page_style = R"(<style>
:root{color-scheme:dark}
body{margin:0 auto;max-width:72rem;padding:1rem;background:#0b0f1a;color:#dde3f0;
font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
h1{font-size:1.7rem;margin:.3rem 0}
h2{font-size:1.2rem;margin:1.6rem 0 .5rem;color:#c9d4f2}
.updated{color:#8a94ab;margin:0}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%}
th,td{padding:.4rem .7rem;border-bottom:1px solid #252c40;text-align:left;white-space:nowrap}
th{color:#9fb0d8;font-weight:600;cursor:pointer;user-select:none}
th[aria-sort=ascending]::after{content:" \25B2"}
th[aria-sort=descending]::after{content:" \25BC"}
.num{text-align:right;font-variant-numeric:tabular-nums}
tbody tr:nth-child(odd){background:#111728}
.flag{display:inline-block;margin-left:.5em;padding:0 .35em;border-radius:.3em;
font-size:.8em;font-weight:700;color:#0b0f1a}
.map{margin:0}
.map svg{display:block;width:100%;max-width:46rem;height:auto;border:1px solid #252c40}
.map circle.colony:hover{stroke:#fff;stroke-width:1.5}
.legend{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:.3rem 1.2rem}
.swatch{display:inline-block;width:.8em;height:.8em;border-radius:50%;margin-right:.4em}
.flag-text{color:#8a94ab}
@media (max-width:40rem){body{padding:.5rem;font-size:14px}th,td{padding:.35rem .45rem}}
</style>
)";

constexpr const char* sort_script = R"(<script>
document.querySelectorAll("table.sortable th").forEach((th, column) => th.addEventListener(
  "click", () => {
    const table = th.closest("table"), rows = [...table.tBodies[0].rows];
    const ascending = th.getAttribute("aria-sort") !== "ascending", numeric = th.classList.contains("num");
    table.querySelectorAll("th").forEach(other => other.removeAttribute("aria-sort"));
    th.setAttribute("aria-sort", ascending ? "ascending" : "descending");
    const key = row => row.cells[column].dataset.sort ?? row.cells[column].textContent;
    rows.sort((a, b) => (numeric ? key(a) - key(b) : key(a).localeCompare(key(b))) * (ascending ? 1 : -1));
    rows.forEach(row => table.tBodies[0].append(row));
  }));
</script>
)";

// The slot must not be negative, since the cast would turn -1 into a huge subscript. The row loops
// skip such entries before calling this or team_of.
const index_entry& captain_of(const score_entry& entry) {
  return game().index[static_cast<std::size_t>(entry.slot)];
}

const team_record& team_of(const score_entry& entry) {
  return game().teams[static_cast<std::size_t>(entry.slot)];
}

bool on_a_team(const index_entry& captain) {
  return captain.team >= 0 && captain.team < team_count;
}

std::string team_flag_of(const index_entry& captain) {
  if (!on_a_team(captain)) return "";
  return game().teams[static_cast<std::size_t>(captain.team)].flag;
}

// The leader is the first member entry, not the member with the most votes. An entry outside the
// roster slots gives an empty name.
std::string leader_of(const team_record& team) {
  const std::int16_t leader = team.members[0];
  if (leader < 0 || leader >= player_slots()) return "";
  return game().index[static_cast<std::size_t>(leader)].captain_name;
}

std::string quoted(std::string_view text) { return "\"" + json_escaped(text) + "\""; }

// The comma goes before each object except the first one written, so skipped entries leave no
// stray comma. The temporary strings behind the c_str() calls live until fprintf has returned.
void json_captains(std::FILE* out, std::span<const score_entry> captains) {
  int rank = 0;
  for (const score_entry& entry : captains) {
    if (entry.slot < 0) continue;
    const index_entry& captain = captain_of(entry);
    std::fprintf(out,
                 "%s\n    {\"rank\": %d, \"captain\": %s, \"ship\": %s, \"team\": %s, "
                 "\"votes\": %.0f, \"kills\": %d, \"deaths\": %d, \"colonies\": %d}",
                 rank == 0 ? "" : ",", rank + 1, quoted(captain.captain_name).c_str(),
                 quoted(captain.ship_name).c_str(), quoted(team_flag_of(captain)).c_str(),
                 entry.votes, entry.kills, entry.deaths, entry.colonies);
    // Counts written rows, not table positions, and captains with equal votes still get different
    // ranks.
    ++rank;
  }
}

void json_teams(std::FILE* out, std::span<const score_entry> teams) {
  int rank = 0;
  for (const score_entry& entry : teams) {
    if (entry.slot < 0) continue;
    const team_record& team = team_of(entry);
    std::fprintf(out,
                 "%s\n    {\"rank\": %d, \"team\": %s, \"flag\": %s, \"leader\": %s, "
                 "\"votes\": %.0f, \"kills\": %d, \"colonies\": %d}",
                 rank == 0 ? "" : ",", rank + 1, quoted(team.name).c_str(),
                 quoted(team.flag).c_str(), quoted(leader_of(team)).c_str(), entry.votes,
                 entry.kills, entry.colonies);
    ++rank;
  }
}

const char* held_by(colony_holder holder) {
  switch (holder) {
    case colony_holder::independent:
      return "independent";
    case colony_holder::imperial:
      return "imperial";
    case colony_holder::captain:
    case colony_holder::captain_without_team:
      break;
  }
  return "captain";
}

std::string team_flag_of(const map_colony& mark) {
  if (mark.holder != colony_holder::captain) return "";
  return game().teams[static_cast<std::size_t>(mark.team)].flag;
}

void json_colonies(std::FILE* out, std::span<const map_colony> colonies) {
  const char* separator = "";
  for (const map_colony& mark : colonies) {
    const colony_record& colony = *mark.colony;
    std::fprintf(out,
                 "%s\n    {\"number\": %d, \"system\": %d, \"planet\": %d, \"name\": %s, "
                 "\"held_by\": \"%s\", \"owner\": %s, \"team\": %s}",
                 separator, colony.number, colony.system, colony.planet,
                 quoted(colony.name).c_str(), held_by(mark.holder), quoted(mark.owner).c_str(),
                 quoted(team_flag_of(mark)).c_str());
    separator = ",";
  }
}

// A name with its team's flag beside it, in the team's colour.
std::string name_with_flag(const char* name, std::int16_t team, const char* flag) {
  std::string cell = html_escaped(name);
  if (team < 0 || team >= team_count || flag[0] == '\0') return cell;
  return cell + "<span class=\"flag\" style=\"background:" + team_colour(team) + "\">" +
         html_escaped(flag) + "</span>";
}

std::string number_cell(double value) {
  char cell[64];
  std::snprintf(cell, sizeof cell, "<td class=\"num\">%.0f</td>", value);
  return cell;
}

void html_head(std::FILE* out, const char* title, std::initializer_list<const char*> columns) {
  std::fprintf(out, "<h2>%s</h2>\n<div class=\"scroll\">\n<table class=\"sortable\">\n<thead><tr>",
               title);
  for (const char* column : columns) {
    const bool numeric = column[0] == '#';
    std::fprintf(out, "<th%s>%s</th>", numeric ? " class=\"num\"" : "", column + (numeric ? 1 : 0));
  }
  std::fprintf(out, "</tr></thead>\n<tbody>\n");
}

void html_tail(std::FILE* out) { std::fprintf(out, "</tbody>\n</table>\n</div>\n"); }

void html_captains(std::FILE* out, std::span<const score_entry> captains) {
  html_head(out, "Captains",
            {"#Rank", "Captain", "Starship", "#Votes", "#Kills", "#Died", "#Colonies"});
  int rank = 0;
  for (const score_entry& entry : captains) {
    if (entry.slot < 0) continue;
    const index_entry& captain = captain_of(entry);
    std::fprintf(
        out, "<tr>%s<td>%s</td><td>%s</td>%s%s%s%s</tr>\n", number_cell(++rank).c_str(),
        name_with_flag(captain.captain_name, captain.team, team_flag_of(captain).c_str()).c_str(),
        html_escaped(captain.ship_name).c_str(), number_cell(entry.votes).c_str(),
        number_cell(entry.kills).c_str(), number_cell(entry.deaths).c_str(),
        number_cell(entry.colonies).c_str());
  }
  html_tail(out);
}

void html_teams(std::FILE* out, std::span<const score_entry> teams) {
  html_head(out, "Teams", {"#Rank", "Team", "Leader", "#Votes", "#Kills", "#Colonies"});
  int rank = 0;
  for (const score_entry& entry : teams) {
    if (entry.slot < 0) continue;
    const team_record& team = team_of(entry);
    std::fprintf(out, "<tr>%s<td>%s</td><td>%s</td>%s%s%s</tr>\n", number_cell(++rank).c_str(),
                 name_with_flag(team.name, entry.slot, team.flag).c_str(),
                 html_escaped(leader_of(team)).c_str(), number_cell(entry.votes).c_str(),
                 number_cell(entry.kills).c_str(), number_cell(entry.colonies).c_str());
  }
  html_tail(out);
}

}  // namespace

void write_standings_json(std::FILE* out, const standings_tables& tables) {
  std::fprintf(out, "{\n  \"updated\": %s,\n  \"captains\": [", quoted(tables.date).c_str());
  json_captains(out, tables.captains);
  std::fprintf(out, "\n  ],\n  \"teams\": [");
  json_teams(out, tables.teams);
  std::fprintf(out, "\n  ],\n  \"colonies\": [");
  json_colonies(out, tables.colonies);
  std::fprintf(out, "\n  ]\n}\n");
}

void write_standings_html(std::FILE* out, const standings_tables& tables) {
  std::fprintf(out,
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<title>Void Lancer vote standings</title>\n%s</head>\n<body>\n"
               "<h1>Void Lancer vote standings</h1>\n<p class=\"updated\">Last updated: %s</p>\n",
               page_style, html_escaped(tables.date).c_str());
  html_captains(out, tables.captains);
  html_teams(out, tables.teams);
  write_galaxy_map(out, tables.colonies);
  std::fprintf(out, "%s</body>\n</html>\n", sort_script);
}
