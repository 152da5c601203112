#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// NODES.BBS names each node's device; PORTS.BBS describes each port COM1-COM8. On Linux the
// address, interrupt line and access method are checked and then ignored.

enum port_method : std::int16_t { method_bios = 0, method_port = 1, method_intr = 2 };
enum flow_control : std::int16_t { flow_none = 0, flow_soft = 1, flow_hard = 2, flow_both = 3 };

struct port_entry {
  std::int16_t defined = 0;  // 2 once a PORTS.BBS line described the port
  std::uint16_t address = 0;
  std::int16_t irq = 0;
  std::int16_t method = method_bios;
  std::int16_t flow = flow_none;
  std::int16_t share = 0;
};

using port_table = std::array<port_entry, 8>;

// Results of the node and port look-up; the PORTS.BBS codes have no message of their own.
enum port_result : int {
  nodes_not_found = -1,
  nodes_no_record = -2,
  nodes_bad_device = -3,
  ports_bad_line = -4,
  ports_port_twice = -5,
  ports_no_port_line = -6,
  ports_port_missing = -7,
};

// The port number of node's line in NODES.BBS (0 for a local COM0 node), or a port_result.
int parse_nodes_file(std::string_view bytes, int node, int& port);
// Fills table from PORTS.BBS: 0, or a port_result.
int parse_ports_file(std::string_view bytes, port_table& table);

// Both files from dir: the node's port number and, unless it is 0, its description.
int read_node_port(const std::string& dir, int node, int& port, port_entry& entry);
