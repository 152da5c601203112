/*
 * Draws the teams in use as a grid and lets the player pick one by number, to read its roster or
 * to join it. Both pickers draw the list first, then put the question on row 22 until read_team
 * accepts a number or sees an abort. Each answer is checked against a freshly loaded team table,
 * not against the list as it was drawn. Members are stored as slots, so a roster also needs the
 * index for its names.
 */
#include "community/team_screens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "community/team_table.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr int list_rows = 6;
constexpr int list_columns = 3;
constexpr int column_width = 26;
// Teams 18 and 19 do not fit the three columns of six; they stand on a row of their own.
constexpr int extra_row = list_rows;

const team_record& team_at(int team) { return game().teams[static_cast<std::size_t>(team)]; }

// Prints team at its place when it is in use; true when it was.
bool show_team(int team, int column, int row) {
  // An empty name marks an unused team; its place in the grid stays blank.
  if (team_at(team).name[0] == '\0') return false;
  char name[sizeof team_record::name];
  move_cursor(column, row);
  // Number, dot and blank take four cells and the padded name twenty, so 24 of the 26 cells of a
  // column are filled.
  door_printf("%s%02d. %s%-20s", colour_code(6), team, colour_code(14),
              printable_copy(team_at(team).name, name, sizeof name));
  return true;
}

enum class team_answer { chosen, aborted, retry };

// The message stays on row 22 after the key; ask_team clears that row before it asks again.
void refuse(const char* line) {
  move_cursor(0, 22);
  clear_to_eol();
  print_centered(line, 22);
  press_any_key("", "");
  move_cursor(0, 23);
  clear_to_eol();
}

// An A in the answer aborts; anything but a team in use is refused and asked again.
team_answer read_team(const char* answer, int& team) {
  // Tested before the number is read, so "1a" aborts instead of being refused.
  if (std::strchr(answer, 'A') != nullptr || std::strchr(answer, 'a') != nullptr) {
    return team_answer::aborted;
  }
  char* end = nullptr;
  // Base 10 lets "08", as the list prints it, read as 8. An empty answer leaves end at its start,
  // and "1x" leaves it at the x; both are refused.
  const long number = std::strtol(answer, &end, 10);
  if (end == answer || *end != '\0' || number < 0 || number >= team_count) {
    char line[64];
    std::snprintf(line, sizeof line, "%s\aTeams range from 0 to %u!%s", colour_code(12),
                  static_cast<unsigned>(team_count - 1), colour_code(6));
    refuse(line);
    return team_answer::retry;
  }
  // Only a number that passed the range check may index the table.
  if (team_at(static_cast<int>(number)).name[0] == '\0') {
    char line[64];
    std::snprintf(line, sizeof line, "%s\aThat team is empty!%s", colour_code(12), colour_code(6));
    refuse(line);
    return team_answer::retry;
  }
  // team is written only here, so a refused or aborted answer leaves the caller's value alone.
  team = static_cast<int>(number);
  return team_answer::chosen;
}

team_answer ask_team(const char* question, const char* default_text, int& team) {
  move_cursor(0, 22);
  clear_to_eol();
  door_printf("%s", question);
  char answer[3] = "";
  input_line(answer, 2, true, default_text, false);
  // Other nodes may change the teams while the player thinks, so the table is loaded after the
  // answer and before the check.
  load_teams();
  return read_team(answer, team);
}

void show_roster(int team) {
  const team_record& record = team_at(team);
  const game_state& g = game();
  clear_screen();
  char name[sizeof record.name];
  char flag[sizeof record.flag];
  char line[128];
  std::snprintf(line, sizeof line, "Team member listing for %s%s (%s)%s:\r\n", colour_code(14),
                printable_copy(record.name, name, sizeof name),
                printable_copy(record.flag, flag, sizeof flag), colour_code(6));
  paged_print(line, 6, true);
  paged_print("\r\n", 6, false);
  load_index();
  for (std::size_t entry = 0; entry < record.members.size(); ++entry) {
    const std::int16_t slot = record.members[entry];
    // Skips entries that name no slot of the index, which also keeps the subscript below in range.
    if (slot < 0 || slot >= player_slots()) continue;
    char captain[sizeof index_entry::captain_name];
    printable_copy(g.index[static_cast<std::size_t>(slot)].captain_name, captain, sizeof captain);
    // Entry 0 is the leader's place; when it is skipped, no line carries the title.
    std::snprintf(line, sizeof line, entry == 0 ? "  %s (Team Leader)\r\n" : "  %s\r\n", captain);
    if (paged_print(line, 6, false) != 0) break;
  }
  paged_print("\r\n", 6, false);
  press_any_key("", "");
}

}  // namespace

int list_teams() {
  load_teams();
  clear_screen();
  int first = -1;
  for (int row = 0; row < list_rows; ++row) {
    for (int column = 0; column < list_columns; ++column) {
      // Numbers run down the columns: row 2 of column 1 is team 2 + 6 * 1 = 8. The walk goes
      // across, so with only teams 1 and 6 in use, 6 in row 0 is met first and returned.
      const int team = row + list_rows * column;
      // show_team stands first in the condition so that it still draws once first is set.
      if (show_team(team, column_width * column, row) && first < 0) first = team;
    }
  }
  for (int team = list_rows * list_columns; team < team_count; ++team) {
    const int column = column_width * (team - list_rows * list_columns);
    if (show_team(team, column, extra_row) && first < 0) first = team;
  }
  if (first >= 0) return first;
  char line[64];
  std::snprintf(line, sizeof line, "%sThere are no teams at present.", colour_code(14));
  print_centered(line, 10);
  press_any_key("", "");
  return -1;
}

void display_team_rosters() {
  const game_state& g = game();
  load_index();
  const std::int16_t own = g.index[static_cast<std::size_t>(g.current_slot)].team;
  // A player without a valid team number starts from 0, which the first team shown may then raise.
  int fallback = own >= 0 && own < team_count ? own : 0;
  for (;;) {
    // The roster screen wiped the list, so each turn draws it anew; the loop also ends here once
    // no team is left.
    const int first = list_teams();
    if (first < 0) return;
    if (first > fallback) fallback = first;
    char default_text[12];
    std::snprintf(default_text, sizeof default_text, "%d", fallback);
    char question[128];
    std::snprintf(question, sizeof question,
                  "%sWhich team do you want to view (%sdefault = %u, A to abort%s)? %s",
                  colour_code(7), colour_code(15), static_cast<unsigned>(fallback), colour_code(7),
                  colour_code(15));
    int team = 0;
    team_answer answer = team_answer::retry;
    while (answer == team_answer::retry) answer = ask_team(question, default_text, team);
    if (answer == team_answer::aborted) return;
    show_roster(team);
  }
}

int choose_team_to_join() {
  if (list_teams() < 0) return -1;
  char question[96];
  std::snprintf(question, sizeof question, "%sWhich team do you want to join (%sA to abort%s)? %s",
                colour_code(7), colour_code(15), colour_code(7), colour_code(15));
  int team = 0;
  team_answer answer = team_answer::retry;
  while (answer == team_answer::retry) answer = ask_team(question, "", team);
  // The number is only a choice: nothing has been joined or locked, and the team can still change
  // before the caller acts on it.
  return answer == team_answer::chosen ? team : -1;
}
