#pragma once

#include <memory>

#include "door/line/connection.h"
#include "door/line/line_fd.h"
#include "door/line/line_plan.h"

// Opens the caller's line the BBS files describe, and holds the settings of every line.
//
// A NODES.BBS port n is standard input and output unless the environment variable the game
// names for it (set_port_device_variable) gives a serial device.

// The open line, or nullptr when it cannot be used (no such descriptor or device, or one
// that cannot be waited on).
std::unique_ptr<fd_line> open_line(const line_plan& plan);

// The door's one caller's line: opened here, closed (queued output sent, modes restored)
// by close_active_line.
connection* open_active_line(const line_plan& plan);
connection* active_line();
void close_active_line();
// The open line is standard input and output, so no local console may use them.
bool active_line_on_standard_io();

// The environment variable's name for port n, with "%d" for n; nullptr: no port is mapped.
void set_port_device_variable(const char* pattern);

// Telnet handling of socket lines (on by default): a socket line opened while it is on asks
// for binary, character-at-a-time mode; switching it also switches an open socket line.
void set_telnet_mode(bool on);

// CP437 bytes sent to the caller as UTF-8 (off by default); applies to the open line too.
void set_cp437_translation(bool on);
