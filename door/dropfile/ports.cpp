/*
 * Finds the serial port of a node in two text files. read_node_port takes the device from
 * NODES.BBS through parse_nodes_file and, unless the port is 0, looks it up in the table that
 * parse_ports_file builds from PORTS.BBS. Results travel up unchanged: 0 is success and a failure
 * is a negative port_result, so the first failing step decides the answer.
 */
#include "door/dropfile/ports.h"

#include <cctype>
#include <vector>

#include "door/dropfile/drop_files_io.h"

int parse_nodes_file(std::string_view bytes, int node, int& port) {
  const std::vector<std::string> lines = split_lines(bytes, 0);
  // Nodes 0 and 1 both use the first line. A negative node gets index 0 here too, and the next
  // line refuses it.
  const std::size_t line = node <= 0 ? 0 : static_cast<std::size_t>(node) - 1;
  if (node < 0 || line >= lines.size()) return nodes_no_record;
  const std::string_view text = lines[line];
  const std::string_view device = text.substr(0, text.find_first_of(" \t\r\n\x1a"));
  const char last = device.empty() ? '\0' : device.back();
  // The port is stored before the device is checked, so it also changes when nodes_bad_device is
  // returned.
  port = std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : 0;
  if (!starts_with_nocase(device, "COM")) return nodes_bad_device;
  // COM10 ends in 0 and COMX in no digit, so both give port 0; only a name starting with COM0 may
  // keep it.
  if (port == 0 && !starts_with_nocase(device, "COM0")) return nodes_bad_device;
  return 0;
}

namespace {

// Splits a line at blanks and tabs into at most seven fields.
std::vector<std::string_view> port_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (fields.size() < 7) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return fields;
}

// "COM1" to "COM8" or "IRQ0" to "IRQ7": the digit's value, or -1.
int numbered(std::string_view field, std::string_view word, char low, char high) {
  if (field.size() != 4 || !starts_with_nocase(field, word)) return -1;
  return field[3] >= low && field[3] <= high ? field[3] - '0' : -1;
}

// At most four digits keep the value within the 16-bit address. 2F8 goes 2, then 2*16+15=47, then
// 47*16+8=760.
int hex_address(std::string_view field) {
  if (field.empty() || field.size() > 4) return -1;
  int value = 0;
  for (const char c : field) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * 16 + digit;
  }
  return value;
}

// The index of field among the keywords, or -1.
template <std::size_t n>
int keyword(std::string_view field, const std::array<std::string_view, n>& words) {
  for (std::size_t i = 0; i < n; ++i)
    if (equals_nocase(field, words[i])) return static_cast<int>(i);
  return -1;
}

// A word's position is stored as its port_method value, so the order must match that enum; flows
// follows flow_control likewise.
constexpr std::array<std::string_view, 3> methods = {"BIOS", "PORT", "INTR"};
constexpr std::array<std::string_view, 4> flows = {"NONE", "SOFT", "HARD", "BOTH"};
constexpr std::array<std::string_view, 2> shares = {"NO", "YES"};

int parse_port_line(std::string_view line, port_table& table) {
  const std::vector<std::string_view> f = port_fields(line);
  if (f.size() < 6 || (f.size() == 7 && f[6].front() != ';')) return ports_bad_line;
  const int com = numbered(f[0], "COM", '1', '8');
  const int address = hex_address(f[1]);
  const int irq = numbered(f[2], "IRQ", '0', '7');
  const int method = keyword(f[3], methods);
  const int flow = keyword(f[4], flows);
  const int share = keyword(f[5], shares);
  if (com < 0 || address < 0 || irq < 0 || method < 0 || flow < 0 || share < 0)
    return ports_bad_line;
  port_entry& entry = table[static_cast<std::size_t>(com - 1)];
  // The entry is written only after every field has passed, so a refused line leaves the table as
  // it was.
  if (entry.defined != 0) return ports_port_twice;
  entry = {2,
           static_cast<std::uint16_t>(address),
           static_cast<std::int16_t>(irq),
           static_cast<std::int16_t>(method),
           static_cast<std::int16_t>(flow),
           static_cast<std::int16_t>(share)};
  return 0;
}

}  // namespace

int parse_ports_file(std::string_view bytes, port_table& table) {
  bool any = false;
  for (const std::string& line : split_lines(bytes, 0)) {
    if (!line.empty() && line.front() == '\x1a') break;
    // A line holding only blanks is not skipped: it yields no fields and ends the parse with
    // ports_bad_line.
    if (line.empty() || line.front() == ';') continue;
    if (const int result = parse_port_line(line, table)) return result;
    any = true;
  }
  return any ? 0 : ports_no_port_line;
}

int read_node_port(const std::string& dir, int node, int& port, port_entry& entry) {
  std::string bytes;
  if (!read_bbs_file(dir, "NODES.BBS", bytes)) return nodes_not_found;
  if (const int result = parse_nodes_file(bytes, node, port)) return result;
  if (port == 0) return 0;
  port_table table{};
  if (read_bbs_file(dir, "PORTS.BBS", bytes)) {
    if (const int result = parse_ports_file(bytes, table)) return result;
  }
  const std::size_t index = static_cast<std::size_t>(port - 1);
  // COM9 gives index 8, past the eight entries, so the size must be tested before the entry is
  // read.
  if (index >= table.size() || table[index].defined == 0) return ports_port_missing;
  entry = table[index];
  return 0;
}
