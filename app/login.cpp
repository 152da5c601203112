#include "app/login.h"

#include <strings.h>

#include <cstdio>
#include <limits>

#include "app/login_index.h"
#include "app/login_refusal.h"
#include "app/register.h"
#include "app/session_lock.h"
#include "core/colony_list.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

// Notes in the error log what a node that is gone left behind in the player's record; format
// names the player once.
void log_left_behind(const char* format, const char* user_name) {
  char message[112];
  std::snprintf(message, sizeof message, format, user_name);
  log_error(false, message);
}

// Decides on the in-use flag while this node holds (or could not lock) the player's slot, so
// the test and the set that follows are one step for every node.
void check_not_in_use(slot_claim claim) {
  const roster_record& r = game().roster;
  if (claim == slot_claim::busy || (claim == slot_claim::unavailable && r.in_use != 0)) {
    refuse_login(already_logged_in_message);
  }
  if (r.in_use != 0) {
    log_left_behind("In-use flag of %s was left by a node that is gone; it is cleared.",
                    r.user_name);
  }
}

bool is_configured_sysop(const char* user_name) {
  const game_settings& s = settings();
  for (const char* sysop : {s.sysop1_name, s.sysop2_name, s.sysop3_name}) {
    if (sysop[0] != '\0' && strcasecmp(sysop, user_name) == 0) return true;
  }
  return false;
}

}  // namespace

bool login(const char* user_name) {
  game_state& g = game();
  load_index();
  int slot = slot_of_user(user_name);
  bool new_pilot = false;
  if (slot < 0) {
    if (first_free_slot() < 0) refuse_login(roster_full_message);
    const registration joined = register_pilot(user_name);
    slot = joined.slot;
    new_pilot = joined.new_pilot;
  }
  g.current_slot = static_cast<std::int16_t>(slot);
  const slot_claim claim = claim_player_slot(slot);
  load_roster();
  roster_record& r = g.roster;
  set_graphics_mode(r.graphics_mode);
  check_not_in_use(claim);
  set_time_control_user(r.last_call_date, static_cast<std::uint32_t>(r.last_exit_time),
                        static_cast<std::uint32_t>(r.time_used_today),
                        static_cast<std::uint16_t>(r.calls_today));
  if (r.total_calls < std::numeric_limits<std::int32_t>::max()) ++r.total_calls;
  set_expert_mode(r.menu_style != 0);
  r.in_use = 1;
  if (settle_colony_list(slot, r.colonies)) {
    log_left_behind("Colony list of %s was settled with the colony file.", r.user_name);
  }
  store_roster();
  g.logged_in = true;
  g.is_sysop = is_configured_sysop(g.index[static_cast<std::size_t>(slot)].user_name);
  return new_pilot;
}
