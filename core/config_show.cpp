/*
 * Prints the two listing screens to the caller, clearing before each and waiting for a key after
 * it.
 */
#include <string>
#include <vector>

#include "core/config_listing.h"
#include "door/door.h"

namespace {

void show_screen(const std::vector<std::string>& lines) {
  clear_screen();
  move_cursor(0, 0);
  // Passing the line through "%s" keeps a percent sign in a configured name from being taken as a
  // format.
  for (const std::string& line : lines) door_printf("%s", line.c_str());
}

}  // namespace

void show_configuration() {
  show_screen(config_settings_screen(settings()));
  press_any_key("", "");
  show_screen(config_files_screen(settings(), error_log_name(), time_file_name()));
  press_any_key("", "");
}
