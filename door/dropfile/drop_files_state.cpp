/*
 * Copies the caller's facts from door_state into a bbs_info and back, so that whatever a reader
 * leaves alone returns to the door unchanged. Facts without a field in the state, such as
 * sysop_available and drop_dir, start from the defaults of bbs_info and are not written back.
 */
#include "door/dropfile/drop_files_state.h"

#include <algorithm>
#include <cstring>

#include "door/door_state.h"

bbs_info bbs_info_from_state(const door_state& state) {
  bbs_info info;
  std::memcpy(info.login_name, state.login_name, sizeof info.login_name);
  info.login_name[sizeof info.login_name - 1] = '\0';
  info.security_level = state.security_level;
  info.start_time = state.start_time;
  // The start time serves as logon time until a reader sets another.
  info.logon_time = state.start_time;
  info.end_time = state.end_time;
  info.port = state.online;
  info.snoop = state.snoop;
  info.line_feed_nulls = state.line_feed_nulls;
  info.timeoff_mode = state.timeoff_interface;
  info.node = state.node;
  return info;
}

void apply_bbs_info(const bbs_info& info, door_state& state) {
  std::memcpy(state.login_name, info.login_name, sizeof state.login_name);
  state.security_level = info.security_level;
  state.start_time = info.start_time;
  state.end_time = info.end_time;
  state.online = info.port;
  state.snoop = info.snoop;
  state.line_feed_nulls = info.line_feed_nulls;
  state.timeoff_interface = info.timeoff_mode;
  state.node = info.node;
  // An empty name leaves the state's own in place; a longer one is cut to leave room for the NUL.
  if (info.bbs_name[0] != '\0') {
    const std::size_t n = std::min(std::strlen(info.bbs_name), sizeof state.bbs_name - 1);
    std::memcpy(state.bbs_name, info.bbs_name, n);
    state.bbs_name[n] = '\0';
  }
}
