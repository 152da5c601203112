/*
 * Builds one report of the explored systems and hands it line by line to a sink, so that the
 * screen and the text file share the same layout. A system is listed when the player explored it
 * or his team's table has it flagged; its planets, and when the setting asks for it their
 * colonies, are then loaded to fill the line. These loads go through the shared game state and
 * replace the system and colony held there, so a caller must not keep unsaved changes in either.
 * Sharing works the other way, merging the player's flags into the team's.
 */
#include "community/exploration.h"

#include <cstdio>
#include <functional>

#include "community/team_table.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/star_date.h"
#include "door/door.h"

namespace {

// Takes one line of the report in its screen colour; true stops the report.
using report_sink = std::function<bool(const char* text, int colour)>;

// A team number outside the table becomes no_team, so callers need only that one test before they
// use the number as an index.
std::int16_t own_team() {
  const game_state& g = game();
  const std::int16_t team = g.index[static_cast<std::size_t>(g.current_slot)].team;
  return team >= 0 && team < team_count ? team : no_team;
}

// Any owner but -1 counts, not just a Captain. The planet's colony number is checked first, since
// it is used to load the record.
bool inhabited(const planet_entry& planet) {
  if (planet.colony < 0 || planet.colony >= game().colony_count) return false;
  load_colony(planet.colony);
  return game().colony.owner != -1;
}

// " %3d " for the Captain's own systems, "T%3d " for those only his team explored.
void system_line(char* line, std::size_t size, int number, bool own) {
  const bool marked = settings().show_inhabited;
  load_system(number);
  // used carries the length written so far, so each piece is appended where the last one ended and
  // is given only the room left.
  int used = std::snprintf(line, size, own ? " %3d " : "T%3d ", number);
  for (const planet_entry& planet : game().system.planets) {
    if (planet.exists == 0) continue;
    // The setting is tested first, which spares loading a colony for each planet when no marks are
    // wanted.
    const char mark = marked && inhabited(planet) ? '*' : ' ';
    // While its figures fit three digits a planet takes nine characters, the spacing of the
    // columns in the header: 40 and 7 print as "   40/  7".
    used += std::snprintf(line + used, size - static_cast<std::size_t>(used), " %c%3.0f/%3.0f",
                          mark, planet.habitability, planet.metal_content);
  }
  std::snprintf(line + used, size - static_cast<std::size_t>(used), "\r\n");
}

void header(const report_sink& out) {
  char line[96];
  std::snprintf(line, sizeof line, "Star System Exploration Details on %s\r\n",
                stamped_star_date(door_clock().wall_time()).c_str());
  out(line, 15);
  out("\r\n", 15);
  out("('T' next to star numbers denotes team supplied information)\r\n", 7);
  if (settings().show_inhabited) out("('*' next to habitability denotes inhabited planet)\r\n", 7);
  out("\r\n", 15);
  out("          0        1        2        3        4        5        6        7\r\n", 15);
  out("Star  Hab/Met  Hab/Met  Hab/Met  Hab/Met  Hab/Met  Hab/Met  Hab/Met  Hab/Met\r\n", 15);
  out("----  -------- -------- -------- -------- -------- -------- -------- --------\r\n", 15);
}

void report(const report_sink& out) {
  header(out);
  // The team flags are read afresh before the loop, so systems that teammates have shared since
  // are included.
  load_teams();
  const game_state& g = game();
  const std::int16_t team = own_team();
  for (int number = 0; number < star_count; ++number) {
    const auto at = static_cast<std::size_t>(number);
    const bool own = g.roster.explored[at] != 0;
    const bool by_team = team != no_team && g.teams[static_cast<std::size_t>(team)].explored[at];
    if (!own && !by_team) continue;
    char line[160];
    system_line(line, sizeof line, number, own || team == no_team);
    if (out(line, 7)) return;
  }
}

}  // namespace

void share_exploration() {
  if (own_team() == no_team) return;
  change_teams([](const team_tables& t) {
    // The team is looked up again inside the change, so the flags go to the team the index names
    // at that moment, not to the one seen by the early test.
    const std::int16_t team = own_team();
    if (team == no_team) return false;
    auto& shared = t.teams[static_cast<std::size_t>(team)].explored;
    const auto& mine = game().roster.explored;
    for (std::size_t i = 0; i < shared.size(); ++i) {
      // Only ones are written, which keeps what teammates found: team flags 1 0 0 merged with the
      // player's 0 1 0 become 1 1 0.
      if (mine[i] != 0) shared[i] = 1;
    }
    return true;
  });
}

void exploration_details() {
  clear_screen();
  move_cursor(0, 0);
  paged_print("", 7, true);
  report([](const char* text, int colour) { return paged_print(text, colour, false) != 0; });
  press_any_key("", "");
}

bool write_exploration_file(const char* path) {
  SharedFile file;
  // A path that cannot be set is treated as a failed open, so both cases reach the same log entry.
  const int status = set_shared_file_path(file, path)
                         ? open_shared_file(file, open_mode::replace, false, true)
                         : file_failed;
  if (status != file_ok) {
    char message[160];
    std::snprintf(message, sizeof message, "Cannot create the exploration file: %s",
                  file_error_text(status));
    log_error(false, message);
    return false;
  }
  // The sink reports true to stop, the opposite of the write's success, hence the negation; the
  // colour has no use in a text file.
  report([&file](const char* text, int) { return !write_shared_text(file, text); });
  return close_shared_file(file) == file_ok;
}
