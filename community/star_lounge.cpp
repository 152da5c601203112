/*
 * Runs one menu whose choices each open another screen and then come back to it. The entries are
 * built once on entry, so whether the download is offered is settled for the whole visit. The key
 * handler returns true to show the menu again and false to leave it.
 */
#include "community/star_lounge.h"

#include "colonies/colony_report.h"
#include "community/exploration.h"
#include "community/message_center.h"
#include "community/space_lanes.h"
#include "community/status_download.h"
#include "community/team_management.h"
#include "community/vote_standings.h"
#include "core/download.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// Room for every entry menu_items can add, the optional download included: M, T, C, V, E, D and R
// make seven. An eighth entry needs a larger number here.
constexpr int most_items = 7;

using lounge_menu = menu_list<most_items>;

lounge_menu menu_items() {
  lounge_menu m;
  m.add('M', "Message Center");
  m.add('T', "Team Management");
  m.add('C', "Check the Space Lanes");
  m.add('V', "Vote Standing in the Imperial Senate");
  m.add('E', "Exploration Details");
  if (download_offered()) m.add('D', "Download Game Status");
  m.add('R', "Return to Central Command");
  return m;
}

int choose(const lounge_menu& m) {
  char title[64];
  menu_title(title, sizeof title, "S T A R   L O U N G E", game().is_sysop);
  set_expert_allowed(true);
  return run_menu("", title, m.items, m.keys, 0, 3, 1, 15, 7);
}

}  // namespace

void star_lounge(std::vector<lane_ship> (*computer_ships)()) {
  const lounge_menu m = menu_items();
  run_menu_loop(
      22, [&] { return choose(m); },
      [&](int key) {
        switch (key) {
          case 'M':
            message_center();
            return true;
          case 'T':
            team_management();
            return true;
          case 'C':
            // The ships are fetched anew at each choice, so the list is not fixed on entry as the
            // menu is.
            space_lanes(computer_ships());
            return true;
          case 'V':
            vote_standings();
            return true;
          case 'E':
            exploration_details();
            return true;
          case 'D':
            // No colony report file is written yet, so the archive carries the standings and the
            // exploration report.
            download_status(write_colony_report);
            return true;
          case 'R':
            return false;
          default:
            return true;
        }
      });
}
