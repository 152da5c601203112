#include "core/roster_refresh.h"

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/roster_merge.h"

void take_in_roster_changes() {
  game_state& g = game();
  if (g.roster_read_slot != g.current_slot) return;
  roster_record on_disk;
  load_roster_of(g.current_slot, on_disk);
  keep_changes_of_other_nodes(g.roster_read, on_disk, g.roster);
  // What was taken in is now what this node last read: the next store applies only what
  // happens from here on.
  g.roster_read = on_disk;
}
