/*
 * Joins the drop-file readers to the process-wide door state and the active line. read_bbs_info
 * copies the state into a bbs_info, lets find_node_port and read_drop_file change it, and writes
 * it back. open_bbs_line then opens the line described by the stored bbs_facts, so it needs
 * read_bbs_info to have run first, and close_door_line takes the caller offline again.
 */
#include "door/dropfile/drop_files_door.h"

#include <cstdlib>

#include "door/door_state.h"
#include "door/dropfile/bbs_types_timeoff.h"
#include "door/dropfile/drop_files_state.h"
#include "door/input/clock.h"
#include "door/line/line_open.h"
#include "door/screen/output.h"

namespace {

// Opens the line the facts describe unless it is open already; false when it cannot be.
bool open_described_line(const bbs_info& info) {
  if (info.port == 0 || active_line() != nullptr) return true;
  return open_active_line(info.line) != nullptr;
}

}  // namespace

int read_bbs_info(int node, const char* path, const char* type) {
  door_state& state = door_state_of_process();
  bbs_info info = bbs_info_from_state(state);
  int result = find_node_port(node, path, type, info);
  std::srand(read_timer());
  const bool known_first =
      info.line.kind == line_kind::node_port || info.line.kind == line_kind::stdio;
  if (result == 0 && known_first && !open_described_line(info)) result = bbs_line_unusable;
  if (result == 0) result = read_drop_file(path, type, seconds_since_midnight(), info);
  // The drop file can still turn the caller local, as COM0 in DOOR.SYS does, so a line opened
  // above must not stay open.
  if (info.port == 0) close_active_line();
  apply_bbs_info(info, state);
  state.line = active_line();
  // apply_bbs_info has just set online to the port, which is already 1 for a DOOR32 socket that
  // waits for open_bbs_line.
  if (state.line == nullptr) state.online = 0;
  reset_caller_stream();
  state.bbs_facts = info;
  return result;
}

int open_bbs_line() {
  door_state& state = door_state_of_process();
  if (!open_described_line(state.bbs_facts)) return bbs_line_unusable;
  state.line = active_line();
  state.online = state.line != nullptr ? state.bbs_facts.port : 0;
  reset_caller_stream();
  return 0;
}

const bbs_info& last_bbs_info() { return door_state_of_process().bbs_facts; }

void close_door_line() {
  close_active_line();
  door_state& state = door_state_of_process();
  state.online = 0;
  state.line = nullptr;
}

int timeoff_exit_step() {
  const door_state& state = door_state_of_process();
  if (!state.timeoff_interface) return 0;
  write_points_file(state.node, seconds_since_midnight());
  return start_monitor_program(state.node);
}
