/*
 * Recomputes the scores once on entry and then runs a menu that shows the resulting text files.
 * The player's own record is stored before the computation, so that his latest state counts. The
 * screens only display files named in the settings and calculate nothing themselves.
 */
#include "community/vote_standings.h"

#include <cstdio>

#include "community/scores.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

int choose() {
  const char* items[] = {"Team Votes", "Individual Votes", "Return to the Star Lounge", ""};
  char title[64];
  menu_title(title, sizeof title, "V O T E   S T A N D I N G S", game().is_sysop);
  set_expert_allowed(true);
  return run_menu("", title, items, "TIR", 0, 3, 1, 15, 7);
}

void show_team_votes() {
  const game_settings& s = settings();
  // Mode 0 gets the plain file and any other mode the coloured one; each has its own message for
  // when it is missing.
  if (graphics_mode() != 0) {
    show_text_file(s.color_team_scores_file, 6, "The color Team Scores file cannot be found.");
  } else {
    show_text_file(s.team_scores_file, 6, "The Team Scores file cannot be found.");
  }
}

void show_individual_votes() {
  const game_settings& s = settings();
  if (graphics_mode() != 0) {
    show_text_file(s.color_player_scores_file, 6,
                   "The color Individual Scores file cannot be found.");
  } else {
    show_text_file(s.player_scores_file, 6, "The Individual Scores file cannot be found.");
  }
}

}  // namespace

void vote_standings() {
  clear_screen();
  char line[96];
  std::snprintf(line, sizeof line, "%sThe Vote Standings are being updated.  Please stand by...",
                colour_code(15));
  // Printed before the work starts, so the player sees why the menu is slow to appear.
  print_centered(line, 10);
  // The computation reads every record again, the player's own among them.
  store_roster();
  // Runs outside the menu loop, so switching between team and individual votes does not compute
  // again; fresh figures need a new visit.
  compute_scores();
  run_menu_loop(
      22, [&] { return choose(); },
      [&](int key) {
        switch (key) {
          case 'T':
            show_team_votes();
            return true;
          case 'I':
            show_individual_votes();
            return true;
          case 'R':
            return false;
          default:
            return true;
        }
      });
}
