/*
 * Shows one of two menus, depending on whether the player leads a team, and hands the choices to
 * the team actions. Leaving or founding a team can change which menu is right, so those choices
 * end the menu with "changed", and the outer loop loads the tables and picks again. Returning to
 * the lounge ends it with "done", which ends the loop too.
 */
#include "community/team_management.h"

#include "community/team_actions.h"
#include "community/team_screens.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

enum class menu_end { changed, done };

// The letter at each position of keys belongs to the item at the same position, and an empty
// string closes the list. Six entries hold five choices and that end mark.
struct team_menu {
  const char* title;
  const char* items[6];
  const char* keys;
};

constexpr team_menu member_menu{
    "T E A M   M A N A G E M E N T",
    {"Display team rosters", "Ask to join a team", "Leave your current team", "Start your own team",
     "Return to the Star Lounge", ""},
    "DALSR"};

constexpr team_menu leader_menu{
    "T E A M   M A N A G E M E N T  (Team Leader)",
    {"Display team rosters", "Send an offer to join your team", "Cut a team member from your team",
     "Leave your current team and disband it", "Return to the Star Lounge", ""},
    "DSCLR"};

int choose(const team_menu& menu) {
  char title[80];
  menu_title(title, sizeof title, menu.title, game().is_sysop);
  set_expert_allowed(true);
  return run_menu("", title, menu.items, menu.keys, 0, 3, 1, 15, 7);
}

menu_end run_member_menu() {
  // Stays "done" unless a choice below sets it, so R needs no assignment.
  menu_end end = menu_end::done;
  run_menu_loop(
      22, [&] { return choose(member_menu); },
      [&](int key) {
        switch (key) {
          case 'D':
            display_team_rosters();
            return true;
          case 'A':
            ask_to_join_team();
            return true;
          case 'L':
            leave_current_team();
            end = menu_end::changed;
            return false;
          case 'S':
            start_own_team();
            // Set even when no team was founded; the outer loop then simply picks the member's
            // menu again.
            end = menu_end::changed;
            return false;
          case 'R':
            return false;
          default:
            return true;
        }
      });
  return end;
}

menu_end run_leader_menu() {
  menu_end end = menu_end::done;
  run_menu_loop(
      22, [&] { return choose(leader_menu); },
      [&](int key) {
        switch (key) {
          case 'D':
            display_team_rosters();
            return true;
          case 'S':
            send_team_offer_from_menu();
            return true;
          case 'C':
            // A cut leaves the leader in his place, so this menu still fits and goes on.
            cut_team_member();
            return true;
          case 'L':
            leave_current_team();
            end = menu_end::changed;
            return false;
          case 'R':
            return false;
          default:
            return true;
        }
      });
  return end;
}

}  // namespace

void team_management() {
  for (;;) {
    // is_team_leader reads only what is loaded, so both files are read afresh before each choice
    // of menu.
    load_index();
    load_teams();
    const menu_end end =
        is_team_leader(game().current_slot) ? run_leader_menu() : run_member_menu();
    if (end == menu_end::done) return;
  }
}
