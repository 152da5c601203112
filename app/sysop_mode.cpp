/*
 * Reads the sysop switches from the arguments and gives each mode its display name. A lone -C is
 * no mode here and yields none; world_check_directory is the function that accepts it.
 */
#include "app/sysop_mode.h"

#include <cctype>

sysop_mode recognise_switch(int argument_count, char* const* arguments) {
  if (argument_count != 1) return sysop_mode::none;
  const char* argument = arguments[0];
  if (argument[0] != '-' && argument[0] != '/') return sysop_mode::none;
  // Only the second character counts, so "-reset" selects reset_in_use, and a lone "-" reaches its
  // terminator and gives none.
  switch (std::toupper(static_cast<unsigned char>(argument[1]))) {
    case 'E':
      return sysop_mode::editor;
    case 'I':
      return sysop_mode::initialise;
    case 'M':
      return sysop_mode::maintenance;
    case 'R':
      return sysop_mode::reset_in_use;
    default:
      return sysop_mode::none;
  }
}

const char* world_check_directory(int argument_count, char* const* arguments) {
  if (argument_count < 1 || argument_count > 2) return nullptr;
  const char* argument = arguments[0];
  // The tests stop at the first mismatch, so argument[2] is read only once argument[1] is known to
  // be a letter.
  if ((argument[0] != '-' && argument[0] != '/') ||
      std::toupper(static_cast<unsigned char>(argument[1])) != 'C' || argument[2] != '\0') {
    return nullptr;
  }
  return argument_count == 2 ? arguments[1] : ".";
}

const char* mode_name(sysop_mode mode) {
  switch (mode) {
    case sysop_mode::editor:
      return "Game Editor";
    case sysop_mode::initialise:
      return "Initializing";
    case sysop_mode::maintenance:
      return "Maintenance";
    case sysop_mode::reset_in_use:
      return "Reset InUse";
    case sysop_mode::none:
      break;
  }
  return "";
}
