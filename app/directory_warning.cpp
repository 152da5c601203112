/*
 * Turns the file system name reported for the working directory into a warning and logs it; when
 * no name is reported, the text is empty and nothing is logged.
 */
#include "app/directory_warning.h"

#include "door/door.h"

std::string network_directory_warning() {
  const char* kind = network_file_system(".");
  if (kind == nullptr) return "";
  return std::string("Warning: the game directory is on a ") + kind +
         " file system. Nodes may see another node's renames late, read records out of date "
         "and hang in lock waits there, losing or mixing players' data; keep the game "
         "directory on a local disk.";
}

void log_network_directory_warning() {
  const std::string warning = network_directory_warning();
  if (!warning.empty()) log_error(false, warning.c_str());
}
