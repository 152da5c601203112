#include "app/startup.h"

#include <cstdio>

#include "app/directory_warning.h"
#include "app/galaxy.h"
#include "app/maintenance.h"
#include "app/product.h"
#include "app/session_run.h"
#include "app/session_save.h"
#include "app/sysop_mode.h"
#include "community/message_setup.h"
#include "community/standings_web.h"
#include "community/sysop_editor.h"
#include "core/config.h"
#include "core/config_listing.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/in_use_reset.h"
#include "core/settings.h"
#include "core/world/world_files.h"
#include "core/world/world_start_check.h"
#include "door/door.h"

namespace {

DoorSetup door_setup;
sysop_mode active_mode = sysop_mode::none;

bool listing_shown = false;

void shutdown_handler() {
  // A door that failed before its caller began to play leaves the message alone on the
  // screen; a caller who played is always sent off with the goodbye.
  if (!listing_shown && (!fatal_exit_taken() || game().logged_in)) {
    door_goodbye(15, door_setup.banner);
  }
  if (active_mode == sysop_mode::none) save_player();
}

void fill_setup(int argc, char** argv) {
  door_setup.local_mode = active_mode != sysop_mode::none || argc <= 1;
  door_setup.ask_login = argc <= 1;
  door_setup.node_text = argc > 1 ? argv[1] : "";
  door_setup.drop_path = argc > 2 ? argv[2] : "";
  door_setup.bbs_type = argc > 3 ? argv[3] : "";
  door_setup.config_path = "VOIDLNCR.CFG";
  door_setup.exit_handler = shutdown_handler;
  door_setup.config_handler = config_handler;
  door_setup.port_device_variable = port_device_variable;
  door_setup.console_socket_name = console_socket_name;
  door_setup.banner = {product_title, product_version, product_date, true, true};
  // A nightly event that runs a sysop mode can tell a run that ended through an error; a
  // caller's session ends as the BBS expects, whatever the reason.
  door_setup.fatal_exit_status = active_mode != sysop_mode::none ? 1 : 0;
  std::snprintf(door_setup.user_name, sizeof door_setup.user_name, "%s", mode_name(active_mode));
}

// The shared tables every mode works on; a first start builds the missing world files.
void load_world() {
  // New files that killed nodes left half written go first; nobody will put them in place.
  remove_abandoned_replacements(".");
  install_world_builders();
  load_angles();
  load_stars();
  load_teams();
  setup_message_base();
  remove_abandoned_replacements(message_directory);
}

// A new game leaves nothing of the old one behind, not even the standings the score files'
// last rewrite published beside them.
void remove_old_game() {
  remove_game_files();
  for (const char* name : {standings_json_name, standings_html_name}) remove_file(name, true);
}

void run_sysop_mode() {
  switch (active_mode) {
    case sysop_mode::none:
      return;
    case sysop_mode::reset_in_use:
      reset_in_use();
      break;
    case sysop_mode::initialise:
      break;
    case sysop_mode::maintenance:
      run_maintenance_mode();
      break;
    case sysop_mode::editor:
      sysop_editor(false);
      break;
  }
  door_exit();
}

}  // namespace

void run_game(int argc, char** argv) {
  active_mode = recognise_switch(argc - 1, argv + 1);
  fill_setup(argc, argv);
  set_config_setup(&door_setup);
  door_open(door_setup);
  door_start(door_setup);
  log_network_directory_warning();
  // The caller sees the sign-on while the world files load.
  send_pending_output();
  if (settings().test_config) {
    show_configuration();
    listing_shown = true;
    door_exit();
  }
  if (active_mode == sysop_mode::initialise) remove_old_game();
  load_world();
  // Maintenance checks the whole world itself and names every damaged file.
  if (active_mode == sysop_mode::maintenance) {
    refuse_changed_player_count();
  } else {
    refuse_damaged_world();
  }
  run_sysop_mode();
  run_player_session(door_setup.user_name);
}
