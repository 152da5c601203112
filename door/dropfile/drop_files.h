#pragma once

#include <cstdint>
#include <string>

#include "door/line/line_plan.h"

struct door_state;

// What the BBS tells the door about the caller: the drop file of its type, the node's port
// from NODES.BBS and PORTS.BBS, or the TIMEOFF files.

struct bbs_info {
  char login_name[32] = "";  // blank-padded to 31 characters
  std::int16_t security_level = 0;
  // Times of day in seconds since midnight; end_time may pass 86400.
  std::int32_t start_time = 0;
  std::int32_t logon_time = 0;
  std::int32_t end_time = 0;
  std::uint16_t port = 0;  // 0 when the caller is local
  char snoop = '1';
  char sysop_available = '1';
  char page_always = '0';
  std::uint16_t line_feed_nulls = 0;
  bool timeoff_mode = false;
  int node = -1;
  std::string drop_dir;    // prefix for the BBS's file names; empty is the current directory
  char bbs_name[81] = "";  // empty when the drop file names no board
  line_plan line;
};

// Results besides those of the port look-up (ports.h) and the drop-file types (bbs_types.h).
enum bbs_result : int {
  bbs_bad_type = 1,
  bbs_line_unusable = -93,
  timeoff_not_found = -101,
  names_not_found = -102,
};

// The message door_start shows for a non-zero result, or nullptr for a code without one.
const char* bbs_info_message(int code);

// The node's port: keeps the node and directory, then NODES.BBS and PORTS.BBS (none for the
// local node -1 and for DOOR32, whose drop file describes the line). Without NODES.BBS the
// caller is on standard input and output.
int find_node_port(int node, const char* path, const char* type, bbs_info& info);
// The drop file of the type, or the TIMEOFF files for an empty path; nothing when the port
// found is 0. now is the time of reading.
int read_drop_file(const char* path, const char* type, std::int32_t now, bbs_info& info);
// Both in order.
int read_drop_files(int node, const char* path, const char* type, std::int32_t now, bbs_info& info);

// The door's own state as a starting point for reading, and the facts read put back into it
// (everything but the line itself).
bbs_info bbs_info_from_state(const door_state& state);
void apply_bbs_info(const bbs_info& info, door_state& state);

// For door_start: reads what the BBS left and fills the door state (login name, security
// level, times, snoop, line_feed_nulls, BBS name, TIMEOFF mode, node). A line known before the
// drop file (a NODES.BBS port, or standard input and output) opens first so that the drop
// file's errors reach the caller; online stays 0 until the caller's line is open. 0 or a code
// for bbs_info_message.
int read_bbs_info(int node, const char* path, const char* type);
// Opens the caller's line read_bbs_info described, unless it is open already, and puts the
// caller online. door_start calls it once the configuration has set the line's settings. 0 or
// bbs_line_unusable.
int open_bbs_line();
// Everything read_bbs_info found, with the facts the door state has no field for (logon
// time, sysop available, page always, drop-file directory).
const bbs_info& last_bbs_info();

// For door_exit: sends what is queued, restores the line's modes, and takes the caller
// offline (online 0, no line).
void close_door_line();
// For door_exit, after close_door_line: in the TIMEOFF interface writes the points file and
// replaces the process by the monitor program. Returns 0 outside that interface, -1 when
// the monitor program could not be started.
int timeoff_exit_step();
