#include <string>
#include <vector>

#include "core/config_listing.h"
#include "door/door.h"

namespace {

void show_screen(const std::vector<std::string>& lines) {
  clear_screen();
  move_cursor(0, 0);
  for (const std::string& line : lines) door_printf("%s", line.c_str());
}

}  // namespace

void show_configuration() {
  show_screen(config_settings_screen(settings()));
  press_any_key("", "");
  const door_state& door = door_state_of_process();
  show_screen(config_files_screen(settings(), door.error_log_name, door.time_file_name));
  press_any_key("", "");
}
