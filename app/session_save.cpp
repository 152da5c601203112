#include "app/session_save.h"

#include "app/session_lock.h"
#include "app/session_times.h"
#include "community/scores.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "drydock/design_rules.h"
#include "flight/flight.h"

void save_player() {
  game_state& g = game();
  if (!g.logged_in) return;
  get_session_times(g.roster);
  flight_exit_handler();
  // A hang-up inside the Ship Yards or the barge's screen leaves the figures shown there: the
  // ship flies with those of its barge as it is coupled.
  recompute_performance(g.roster.ship, g.roster.ship.barge_engaged != 0);
  store_roster();
  compute_scores();
  release_player_slot();
}
