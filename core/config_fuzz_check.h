#pragma once

#include <cstddef>
#include <cstring>

#include "core/config.h"
#include "door/door.h"

// What every configuration fuzzer holds the settings to, whatever the file said.
namespace config_fuzz {

// A text field must still end inside its own width.
inline void check_terminated(const char* field, std::size_t size) {
  if (std::memchr(field, '\0', size) == nullptr) __builtin_trap();
}

inline void check(const game_settings& s, const DoorSetup& setup) {
  check_terminated(s.error_log, sizeof s.error_log);
  check_terminated(s.xy_positions_file, sizeof s.xy_positions_file);
  check_terminated(s.sysop3_name, sizeof s.sysop3_name);
  check_terminated(s.sysop_password, sizeof s.sysop_password);
  check_terminated(s.bbs_name, sizeof s.bbs_name);
  check_terminated(setup.error_log_name, sizeof setup.error_log_name);
  check_terminated(setup.time_file_name, sizeof setup.time_file_name);
  if (s.max_players < 5 || s.max_players > 100) __builtin_trap();
  if (s.max_messages < 25 || s.max_messages > 500) __builtin_trap();
  if (s.max_msg_lines < 10 || s.max_msg_lines > 100) __builtin_trap();
  if (s.computer_enemies < 1 || s.computer_enemies > 15) __builtin_trap();
  if (s.update_threshold < 5 || s.update_threshold > 15) __builtin_trap();
}

}  // namespace config_fuzz
