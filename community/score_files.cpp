/*
 * Writes the vote standings to disk: a table of Captains and one of teams, each in a plain and a
 * colour version, and then a JSON file and a web page that also carry the galaxy map. The same
 * table writers serve both versions, because their colour codes follow the graphics mode that
 * write_score_files sets around them. All output goes through write_file, which formats in memory
 * and logs a failure instead of stopping, so one bad file does not hold up the others. Names and
 * flags come from the index and teams already in memory; the score entries only give slots and
 * figures.
 */
#include "community/score_files.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "community/standings_web.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/ratio_text.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

constexpr int plain_mode = 0;
constexpr int colour_mode = 2;

using write_body = std::function<void(std::FILE* out)>;

// A name callers typed, as other callers will see it in the file.
std::string shown(const char* text) {
  // Names are cut to 31 characters. The returned string is a copy, so the local buffer may go.
  char buffer[32];
  return printable_copy(text, buffer, sizeof buffer);
}

const char* team_flag(std::int16_t team) {
  return team >= 0 && team < team_count ? game().teams[static_cast<std::size_t>(team)].flag : "";
}

// Gives an empty name for a number outside the slots in use, so a team without a valid leader
// still gets its row.
const char* captain_name(std::int16_t slot) {
  return slot >= 0 && slot < player_slots()
             ? game().index[static_cast<std::size_t>(slot)].captain_name
             : "";
}

void write_captains(std::FILE* out, std::span<const score_entry> captains, const char* date) {
  std::fprintf(out, "%sLast Updated: %s\r\n\r\n", colour_code(6), date);
  std::fprintf(out,
               "%s    V O I D   L A N C E R   I N D I V I D U A L   V O T E   S T A N D I N G "
               "S\r\n\r\n",
               colour_code(7));
  std::fprintf(out,
               "%s          Captain's Name            Starship    Kills Died  Ratio    Votes\r\n",
               colour_code(7));
  std::fprintf(out,
               "%s   ------------------------------ ------------- ----- ---- ------- "
               "------------\r\n",
               colour_code(7));
  int rank = 0;
  for (const score_entry& entry : captains) {
    // A negative slot marks an entry with nobody in it. The rank is raised only for printed rows,
    // so slots 5, -1 and 2 come out as ranks 1 and 2; the entries must arrive already sorted.
    if (entry.slot < 0) continue;
    const index_entry& captain = game().index[static_cast<std::size_t>(entry.slot)];
    std::fprintf(out, "%s%2d%s %-25s", colour_code(7), ++rank, colour_code(3),
                 shown(captain.captain_name).c_str());
    if (captain.team >= 0 && captain.team < team_count) {
      std::fprintf(out, "(%-3s)", shown(team_flag(captain.team)).c_str());
    } else {
      // Five spaces, as wide as a flag in its brackets, keep the later columns in line for
      // Captains without a team.
      std::fprintf(out, "     ");
    }
    std::fprintf(out, " %-13s %5d %4d %5s %s%12.0f\r\n", shown(captain.ship_name).c_str(),
                 entry.kills, entry.deaths, ratio_text(entry.kills, entry.deaths).c_str(),
                 colour_code(15), entry.votes);
  }
  std::fprintf(out, "\r\n");
}

// Here the slot of an entry is a team number, not a Captain's, and the leader shown is the team's
// members[0].
void write_teams(std::FILE* out, std::span<const score_entry> teams, const char* date) {
  std::fprintf(out, "%sLast Updated: %s\r\n\r\n", colour_code(6), date);
  std::fprintf(
      out, "%s            V O I D   L A N C E R   T E A M   V O T E   S T A N D I N G S\r\n\r\n",
      colour_code(7));
  std::fprintf(out,
               "%s        Team's Name           Team Leader's Name       Team Flag      Votes\r\n",
               colour_code(7));
  std::fprintf(
      out, "%s    --------------------   -------------------------   ---------   ------------\r\n",
      colour_code(7));
  int rank = 0;
  for (const score_entry& entry : teams) {
    if (entry.slot < 0) continue;
    const team_record& team = game().teams[static_cast<std::size_t>(entry.slot)];
    std::fprintf(out, "%s%2d%s  %-20s   %-25s      %-3s      %s%12.0f\r\n", colour_code(7), ++rank,
                 colour_code(3), shown(team.name).c_str(),
                 shown(captain_name(team.members[0])).c_str(), shown(team.flag).c_str(),
                 colour_code(15), entry.votes);
  }
  std::fprintf(out, "\r\n");
}

// The format must hold exactly one %s, for the detail; the finished message is cut at 199
// characters.
void log_failure(const char* format, const char* detail) {
  char message[200];
  std::snprintf(message, sizeof message, format, detail);
  log_error(false, message);
}

// A file that cannot be written keeps its last standings.
void write_file(const char* name, const char* failure, const write_body& body) {
  SharedFile file;
  skip_disk_flush(file);
  // A path that cannot be set is turned into file_failed, so both kinds of failure take the same
  // way out before the body runs.
  const int status = set_shared_file_path(file, name)
                         ? open_shared_file(file, open_mode::replace, false, true)
                         : file_failed;
  if (status != file_ok) {
    log_failure(failure, file_error_text(status));
    return;
  }
  // The tables are formatted in memory and written in one piece.
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&text, &length);
  bool written = out != nullptr;
  if (written) {
    body(out);
    // The stream has to be closed before the write: only then are text and length sure to describe
    // the finished buffer. A failed close skips the write.
    written = std::fclose(out) == 0 && write_shared_bytes(file, text, length);
  }
  // The buffer made by open_memstream belongs to the caller; freeing it is harmless when it is
  // still null.
  std::free(text);
  // The close stands first in the condition so that it runs even after a failed write, and either
  // failure gives a single log line.
  if (close_shared_file(file) != file_ok || !written) log_failure("Could not write '%s'.", name);
}

// A file of one table.
write_body table_body(void (*writer)(std::FILE*, std::span<const score_entry>, const char*),
                      std::span<const score_entry> table, const char* date) {
  // The lambda copies the span and the date pointer but not what they refer to, so both must
  // outlive it. They do here, as write_file calls the body before it returns.
  return [=](std::FILE* out) { writer(out, table, date); };
}

// The web standings sit in the directory of the individual scores file.
std::string beside_scores(const char* name) {
  const std::string scores = settings().player_scores_file;
  const std::size_t end = scores.find_last_of("\\/");
  // Keeps the separator, whichever kind it is: "scores/top.txt" gives "scores/" plus the name,
  // while a bare "top.txt" gives the name alone, in the current directory.
  return (end == std::string::npos ? "" : scores.substr(0, end + 1)) + name;
}

// The map shows the colonies as the file holds them; one it cannot read leaves the map empty.
std::vector<colony_record> colonies_for_the_map() {
  std::vector<colony_record> colonies;
  if (game().colony_count <= 0) return colonies;
  const file_failure failure = try_load_colonies(colonies);
  if (failure.failed()) {
    log_error(false, failure.message);
    // Drops whatever was read before the failure, so the map is either complete or empty, and the
    // standings are written all the same.
    colonies.clear();
  }
  return colonies;
}

void write_web_standings(standings_tables tables) {
  const std::vector<colony_record> colonies = colonies_for_the_map();
  // The marks point into the colony records, so that vector has to stay alive and unchanged until
  // both web files are written.
  const std::vector<map_colony> marks = map_colonies(colonies);
  tables.colonies = marks;
  const std::string json = beside_scores(standings_json_name);
  const std::string html = beside_scores(standings_html_name);
  write_file(json.c_str(), "Cannot open the standings JSON file: %s",
             [&](std::FILE* out) { write_standings_json(out, tables); });
  write_file(html.c_str(), "Cannot open the standings web page: %s",
             [&](std::FILE* out) { write_standings_html(out, tables); });
}

}  // namespace

void write_score_files(std::span<const score_entry> captains, std::span<const score_entry> teams) {
  const game_settings& names = settings();
  char date[16];
  current_date_string(date);
  // The mode is shared with the caller's own screen output, so it is put back after the four
  // tables.
  const int remembered = graphics_mode();
  set_graphics_mode(plain_mode);
  write_file(names.player_scores_file, "Cannot open the individual scores file: %s",
             table_body(write_captains, captains, date));
  write_file(names.team_scores_file, "Cannot open the team scores file: %s",
             table_body(write_teams, teams, date));
  set_graphics_mode(colour_mode);
  write_file(names.color_player_scores_file, "Cannot open the color individual scores files: %s",
             table_body(write_captains, captains, date));
  write_file(names.color_team_scores_file, "Cannot open the color team scores file: %s",
             table_body(write_teams, teams, date));
  set_graphics_mode(remembered);
  // The empty member is the place of the colonies, which write_web_standings fills in on its own
  // copy of the tables.
  write_web_standings({captains, teams, {}, date});
}
