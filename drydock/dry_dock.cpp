/*
 * Runs the dock's menu for one visit until the Captain picks one of the two ways out or the colony
 * changes hands. The menu is rebuilt on each pass, because a service may have changed the barge
 * fields that decide its items. Each key goes to run_choice, which sets the ship's performance
 * figures for the screen it opens and puts them back afterwards. Leaving by whichever way fills
 * the tanks and stores the player's record.
 */
#include "drydock/dry_dock.h"

#include <cstring>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "drydock/bank.h"
#include "drydock/barge.h"
#include "drydock/repairs.h"
#include "drydock/ship_yards.h"

namespace {

constexpr int most_items = 10;

ship_record& ship() { return game().roster.ship; }

using dock_menu = menu_list<most_items>;

// The fixed items, then what the barge allows here, then the two ways out.
dock_menu menu_for(const dock_visit& visit) {
  dock_menu m;
  m.add('S', "Ship Yards");
  m.add('F', "First Interstellar Bank");
  m.add('H', "Hull Repair Facilities");
  m.add('T', "Torpedo Tube Repair Facilities");
  m.add('M', "Missile Launcher Repair Facilities");
  const ship_record& s = ship();
  // A barge that is neither engaged nor left at this colony adds no item at all, so it can be
  // neither entered nor engaged from here.
  if (s.barge_hulls == 0) {
    m.add('I', "Install Assault Barge Hookups");
  } else if (s.barge_engaged != 0) {
    m.add('A', "Assault Barge Facilities");
    m.add('D', "Disengage Assault Barge");
  } else if (s.barge_planet == visit.colony) {
    m.add('A', "Assault Barge Facilities");
    m.add('B', "Engage Assault Barge");
  }
  m.add('E', "Exit back to Central Command");
  m.add('R', "Return to orbit");
  return m;
}

bool barge_coupled() { return ship().barge_engaged != 0; }

void run_choice(const dock_visit& visit, int key) {
  switch (key) {
    case 'S':
      // The yards work on the ship's figures without the barge; the second call goes back to
      // whatever the coupling really is.
      recompute_performance(ship(), false);
      ship_yards(visit);
      recompute_performance(ship(), barge_coupled());
      break;
    case 'A':
      // The barge's screen also opens while the barge is parked here, so the figures are taken as
      // if it were coupled and then restored from barge_engaged.
      recompute_performance(ship(), true);
      barge_items(visit);
      recompute_performance(ship(), barge_coupled());
      break;
    case 'B':
      ship().barge_engaged = 1;
      recompute_performance(ship(), true);
      break;
    case 'D':
      ship().barge_engaged = 0;
      // The place is noted so that menu_for offers to engage the barge again at this colony only.
      ship().barge_planet = static_cast<std::int16_t>(visit.colony);
      recompute_performance(ship(), false);
      break;
    case 'F':
      bank(visit);
      break;
    case 'H':
      repair_hull(visit);
      break;
    case 'T':
      repair_tubes(visit);
      break;
    case 'M':
      repair_launchers(visit);
      break;
    case 'I':
      install_barge(visit);
      break;
    // If confirm_exit returns, key is still key_escape, so the loop shows the menu again.
    case key_escape:
      store_roster();
      confirm_exit(22);
      break;
    default:
      break;
  }
}

}  // namespace

bool dry_dock() {
  const dock_visit visit = visit_of_current_colony();
  char title[64];
  menu_title(title, sizeof title,
             visit.terms.kind == dock_kind::imperial_world ? "I M P E R I A L   D R Y   D O C K"
                                                           : "C O L O N I A L   D R Y   D O C K",
             game().is_sysop);
  int key = 0;
  while (key != 'E' && key != 'R' && !*visit.over) {
    const dock_menu m = menu_for(visit);
    set_expert_allowed(true);
    set_exit_prompt_shown(false);
    key = run_menu(visit.top_line, title, m.items, m.keys, 0, 14, 6, 15, 7);
    // The two exit keys may pass this test too; run_choice ignores them and the loop condition
    // ends the visit.
    if (key == key_escape || std::strchr(m.keys, key) != nullptr) run_choice(visit, key);
  }
  ship().fuel = ship().fuel_tanks * 250000;
  recompute_performance(ship(), barge_coupled());
  store_roster();
  // A visit ended by a change of hands leaves the key of the last service here, so it counts as a
  // return to orbit.
  return key == 'E';
}
