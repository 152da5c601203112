/*
 * Sends a stored screen file to the player line by line, in the variant for the current graphics
 * mode, and treats a file that cannot be opened as fatal.
 */
#include <cstdio>
#include <cstring>

#include "door/door.h"
#include "flight/display.h"

void show_screen_file(bool page_variant) {
  static constexpr const char* endings[] = {"asc", "ibm", "clr"};
  const int mode = graphics_mode();
  char name[32];
  // A mode outside 0-2 falls back to the first ending; mode 1 with page_variant gives
  // flight-s.ibm.
  std::snprintf(name, sizeof name, "%s%s", page_variant ? "flight-s." : "flight-r.",
                endings[mode >= 0 && mode <= 2 ? mode : 0]);
  SharedFile file;
  set_shared_file_path(file, name);
  const int status = open_shared_file(file, open_mode::read, false, false);
  if (status != file_ok) {
    char message[192];
    std::snprintf(message, sizeof message, "Could not open '%s': %s", name,
                  file_error_text(status));
    fatal_error(message);
  }
  clear_screen();
  move_cursor(0, 0);
  char line[256];
  while (read_shared_line(file, line, sizeof line)) door_printf("%s", line);
  close_shared_file(file);
}
