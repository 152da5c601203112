#pragma once

#include "door/dropfile/drop_files.h"

// The drop files at the door's start and end: what the BBS left read into the door state, the
// caller's line opened, and the line closed again.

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
