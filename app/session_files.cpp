/*
 * Turns a configured DOS name into a local path and pages that file.
 */
#include "app/session_files.h"

#include "core/settings.h"
#include "door/door.h"

int show_named_text_file(const char* dos_name, int colour, const char* missing_message) {
  char path[game_settings::file_name_size];
  // path starts uninitialised, so a failed lookup must still leave a terminated string.
  if (!resolve_dos_path(dos_name, path, sizeof path)) path[0] = '\0';
  return show_text_file(path, colour, missing_message);
}
