#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "door/caller.h"
#include "door/dropfile/drop_files.h"
#include "door/entry.h"
#include "door/input/caller_keys.h"
#include "door/input/wait_set.h"
#include "door/line/connection.h"

// The column of the last full drawing of a menu (kept for single-item redraws) and the
// expert flags.
struct menu_settings {
  int column = 0;
  bool expert = false;
  bool expert_allowed = false;
  bool exit_prompt_shown = false;
};

// The listing paged_print is showing: lines since the last prompt, and whether it runs on.
struct paging {
  int line_count = 0;
  bool continuous = false;
};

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
  int (*sysop_key_handler)(int key) = nullptr;
  caller_key_decoder caller_keys;
  wait_set key_sources;

  // Menus and prompts.
  menu_settings menus;
  paging listing;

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
  // Everything the drop files told, and the program started in the door's place at the end
  // of a TIMEOFF session.
  bbs_info bbs_facts;
  std::string monitor_program = "monitor1";

  // Files: the serial of the next replacement file's name, and the room for the bytes of one
  // message index file, kept for the whole run.
  unsigned replacement_serial = 0;
  // How long a node waits for another to let go of a file or record before it reports the
  // file locked: far beyond any store, so only a stuck holder is ever waited out.
  int lock_deadline_ms = 30'000;
  // The system's error number behind the last open's or close's failure; 0 after a success.
  int file_errno = 0;
  std::unique_ptr<std::uint8_t[]> index_bytes;
  std::size_t index_capacity = 0;

  // Dice: a test's fixed source, and whether the generator has been seeded.
  int (*dice_source)() = nullptr;
  bool dice_seeded = false;
};

door_state& door_state_of_process();
// Puts the door back as it starts (tests begin each case from there).
void reset_door_state();
