/*
 * Writes the ranked captain and team tables as a JSON document and as an HTML page. Both writers
 * walk the tables in the order given and number the rows as they go, so the caller must have
 * sorted them. Entries hold only numbers; names, flags and leaders are looked up through the slot
 * in the index and team tables of game(), which must still be the ones the scores were computed
 * from. Text from those tables is escaped for its format just before it is written.
 */
#include "community/standings_web.h"

#include <string>

#include "community/web_text.h"
#include "core/data_files.h"
#include "core/game_state.h"

namespace {

// The slot must not be negative, since the cast would turn -1 into a huge subscript. The row loops
// skip such entries before calling this or team_of.
const index_entry& captain_of(const score_entry& entry) {
  return game().index[static_cast<std::size_t>(entry.slot)];
}

const team_record& team_of(const score_entry& entry) {
  return game().teams[static_cast<std::size_t>(entry.slot)];
}

// A captain whose team number is outside the table gets an empty flag, so the column is still
// written.
std::string team_flag_of(const index_entry& captain) {
  if (captain.team < 0 || captain.team >= team_count) return "";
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

// Cells go out exactly as given, so callers must escape any text in them first.
void html_row(std::FILE* out, int rank, std::initializer_list<std::string> cells) {
  std::fprintf(out, "<tr><td>%d</td>", rank);
  for (const std::string& cell : cells) std::fprintf(out, "<td>%s</td>", cell.c_str());
  std::fprintf(out, "</tr>\n");
}

void html_captains(std::FILE* out, std::span<const score_entry> captains) {
  std::fprintf(out,
               "<h2>Captains</h2>\n<table>\n<tr><th>Rank</th><th>Captain</th><th>Starship</th>"
               "<th>Team</th><th>Votes</th><th>Kills</th><th>Died</th><th>Colonies</th></tr>\n");
  int rank = 0;
  for (const score_entry& entry : captains) {
    if (entry.slot < 0) continue;
    const index_entry& captain = captain_of(entry);
    char votes[32];
    // Rounded to a whole number just as in the JSON, so both files show the same votes.
    std::snprintf(votes, sizeof votes, "%.0f", entry.votes);
    html_row(out, ++rank,
             {html_escaped(captain.captain_name), html_escaped(captain.ship_name),
              html_escaped(team_flag_of(captain)), votes, std::to_string(entry.kills),
              std::to_string(entry.deaths), std::to_string(entry.colonies)});
  }
  std::fprintf(out, "</table>\n");
}

void html_teams(std::FILE* out, std::span<const score_entry> teams) {
  std::fprintf(out,
               "<h2>Teams</h2>\n<table>\n<tr><th>Rank</th><th>Team</th><th>Flag</th>"
               "<th>Leader</th><th>Votes</th><th>Kills</th><th>Colonies</th></tr>\n");
  int rank = 0;
  for (const score_entry& entry : teams) {
    if (entry.slot < 0) continue;
    const team_record& team = team_of(entry);
    char votes[32];
    std::snprintf(votes, sizeof votes, "%.0f", entry.votes);
    html_row(out, ++rank,
             {html_escaped(team.name), html_escaped(team.flag), html_escaped(leader_of(team)),
              votes, std::to_string(entry.kills), std::to_string(entry.colonies)});
  }
  std::fprintf(out, "</table>\n");
}

}  // namespace

// The closing bracket of each list brings its own line break, so a table with no used entries
// still gives a valid empty array.
void write_standings_json(std::FILE* out, const standings_tables& tables) {
  std::fprintf(out, "{\n  \"updated\": %s,\n  \"captains\": [", quoted(tables.date).c_str());
  json_captains(out, tables.captains);
  std::fprintf(out, "\n  ],\n  \"teams\": [");
  json_teams(out, tables.teams);
  std::fprintf(out, "\n  ]\n}\n");
}

void write_standings_html(std::FILE* out, const standings_tables& tables) {
  std::fprintf(out,
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>Void Lancer vote standings</title>\n</head>\n<body>\n"
               "<h1>Void Lancer vote standings</h1>\n<p>Last updated: %s</p>\n",
               html_escaped(tables.date).c_str());
  html_captains(out, tables.captains);
  html_teams(out, tables.teams);
  std::fprintf(out, "</body>\n</html>\n");
}
