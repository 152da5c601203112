#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/dropfile/drop_files.h"

// The TIMEOFF interface of BBSes that give no drop-file directory: "timeoff<node>.dor" and
// NAMES.DOR at the start; "points<node>.dor" and a monitor program that replaces the door
// at the end.

// Line 1 of the TIMEOFF file into the end time, line 5 into line_feed_nulls; gives line 2
// (the caller's NAMES.DOR record, 0 when missing) and line 7 (the NAMES.DOR directory).
void parse_timeoff_file(std::string_view bytes, std::int32_t now, bbs_info& info,
                        std::int64_t& record, std::string& names_dir);
// Both files, from the current directory: 0, timeoff_not_found or names_not_found.
int read_timeoff_files(int node, std::int32_t now, bbs_info& info);

// Writes "points<node>.dor" with the time of day and 0: 0, or -1 when it cannot be written.
int write_points_file(int node, std::int32_t now);

// The monitor program started in the door's place; "monitor1" until a setting names another.
void set_monitor_program(const char* path);
// Replaces the process by the monitor program with the node number as its only argument
// (no shell, no search path); returns -1 only when that fails.
int start_monitor_program(int node);
