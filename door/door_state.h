#pragma once

#include <cstdint>

#include "door/caller.h"
#include "door/entry.h"
#include "door/line/connection.h"

// The door's process-wide state. One instance, reached through door_state_of_process().
struct door_state {
  // Output.
  std::uint16_t online = 0;  // caller's port number; 0 in local mode
  char snoop = '1';
  std::uint16_t line_feed_nulls = 0;
  connection* line = nullptr;  // the caller's line while online

  // Keys and guards; times of day in seconds since midnight, end_time may pass 86400.
  std::int32_t start_time = 0;
  std::int32_t end_time = 0;
  bool warning_pending = true;
  void (*time_warning_handler)(std::int16_t code) = nullptr;

  // Door entry.
  DoorSetup* setup = nullptr;
  char login_name[32] = "";
  char error_log_name[128] = "Error.log";
  char time_file_name[128] = "TimeFile.DAT";
  char bbs_name[81] = "None";
  bool exit_handler_ran = false;
  bool fatal_exit = false;
  std::int16_t security_level = 0;
  std::int16_t time_class = -1;
  char last_play_date[12] = "Jan 01 1900";
  std::uint32_t last_logout_time = 0;
  std::uint32_t seconds_used_today = 0;
  std::uint16_t games_today = 0;
  bool timeoff_interface = false;
  int node = -1;

  // Dice: a test's fixed source, and whether the generator has been seeded.
  int (*dice_source)() = nullptr;
  bool dice_seeded = false;
};

door_state& door_state_of_process();
