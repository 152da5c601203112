#pragma once

// Which line carries the caller, as the BBS files describe it.
enum class line_kind : unsigned char {
  none,       // local: no caller's line
  node_port,  // a port of NODES.BBS: standard input and output unless mapped to a device
  stdio,      // standard input and output
  serial_fd,  // an inherited serial tty descriptor
  socket_fd,  // an inherited socket descriptor
};

struct line_plan {
  line_kind kind = line_kind::none;
  int port = 0;  // node_port: the COM number 1-8
  int flow = 0;  // a flow_control value of PORTS.BBS
  int fd = -1;   // serial_fd and socket_fd
};
