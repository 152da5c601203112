/*
 * Completes the roster record in memory before storing it; without a completed login nothing is
 * written.
 */
#include "app/session_save.h"

#include "app/session_lock.h"
#include "app/session_times.h"
#include "community/scores.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "flight/flight.h"

void save_player() {
  game_state& g = game();
  if (!g.logged_in) return;
  get_session_times(g.roster);
  flight_exit_handler();
  store_roster();
  compute_scores();
  // Last, so another node can claim the player only after the record is stored.
  release_player_slot();
}
