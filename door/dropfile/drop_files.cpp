/*
 * Finds out how to reach the caller, then who it is. find_node_port comes first and settles the
 * port, the line and the drop directory; read_drop_file relies on these to read the type's drop
 * file or, without a directory, the TIMEOFF files. Each returns 0 or a code, which
 * bbs_info_message turns into text. Port 0 stands for local play.
 */
#include "door/dropfile/drop_files.h"

#include "door/dropfile/bbs_types.h"
#include "door/dropfile/bbs_types_timeoff.h"
#include "door/dropfile/drop_files_io.h"
#include "door/dropfile/ports.h"

const char* bbs_info_message(int code) {
  switch (code) {
    case bbs_bad_type:
      return "Error: Bad type parameter";
    case nodes_not_found:
      return "Error: Can't locate NODES.BBS";
    case nodes_no_record:
      return "Error: Can't read node record in NODES.BBS";
    case nodes_bad_device:
      return "Error: Invalid device in NODES.BBS";
    case bbs_line_unusable:
      return "Error: Can't open the caller's line";
    case timeoff_not_found:
      return "Error: Can't access TIMEOFFx.DOR";
    case names_not_found:
      return "Error: Can't access NAMES.DOR";
    default:
      break;
  }
  for (const bbs_type* type = bbs_types_begin(); type != bbs_types_end(); ++type) {
    if (code == type->not_found_code) return type->not_found_message;
    if (code == type->short_code) return type->short_message;
  }
  return nullptr;
}

namespace {

const char* text_or_empty(const char* text) { return text == nullptr ? "" : text; }

}  // namespace

int find_node_port(int node, const char* path, const char* type, bbs_info& info) {
  path = text_or_empty(path);
  type = text_or_empty(type);
  // Node -1 asks for local play; the node and drop directory in info stay as they were.
  if (node == -1) {
    info.port = 0;
    info.line = {};
    return 0;
  }
  info.node = node;
  info.drop_dir = drop_directory(path);
  const bbs_type* found = find_bbs_type(type);
  // DOOR32.SYS describes the line itself, so NODES.BBS is not consulted. Port 1 is provisional: it
  // keeps read_drop_file from stopping early, and read_door32 then confirms or clears it.
  if (found != nullptr && found->format == drop_format::door32) {
    info.port = 1;
    return 0;
  }
  info.snoop = '1';
  int port = 0;
  port_entry entry;
  const int result = read_node_port(info.drop_dir, node, port, entry);
  // Linux BBSes write no NODES.BBS: their doors talk to the caller on standard input and output.
  if (result == nodes_not_found) {
    info.port = 1;
    info.line = {line_kind::stdio, 0, flow_none, -1};
    return 0;
  }
  if (result != 0) return result;
  info.port = static_cast<std::uint16_t>(port);
  info.line = {};
  // Port 0 in the node's entry is a local node and keeps the empty line.
  if (port != 0) info.line = {line_kind::node_port, port, entry.flow, -1};
  return 0;
}

int read_drop_file(const char* path, const char* type, std::int32_t now, bbs_info& info) {
  path = text_or_empty(path);
  type = text_or_empty(type);
  // A local session has no drop file to read, which counts as success.
  if (info.port == 0) return 0;
  const bbs_type* found = find_bbs_type(type);
  const bool door32 = found != nullptr && found->format == drop_format::door32;
  // Tested before the type is checked, so a TIMEOFF session starts even with an unknown type.
  // DOOR32 is exempt and looks for its file despite an empty path.
  if (*path == '\0' && !door32) return read_timeoff_files(info.node, now, info);
  if (found == nullptr) return bbs_bad_type;
  std::string bytes;
  if (!read_bbs_file(info.drop_dir, drop_file_name(*found, info.node), bytes))
    return found->not_found_code;
  if (!parse_drop_file(found->format, bytes, now, info)) return found->short_code;
  return 0;
}
