#pragma once

#include <cstdint>
#include <string>

#include "door/line/line_plan.h"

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
