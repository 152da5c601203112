#include "app/session_save.h"

#include "app/session_lock.h"
#include "app/session_times.h"
#include "community/scores.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

void save_player() {
  game_state& g = game();
  if (!g.logged_in) return;
  get_session_times(g.roster);
  if (g.unauthorized_exit) {
    g.roster.ship.hull_points = 0;
    log_error(false, "Player's ship destroyed because of unauthorized exit from flight mode.");
  }
  store_roster();
  compute_scores();
  release_player_slot();
}
