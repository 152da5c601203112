/*
 * Takes over a caller's session from a node's timeoff file, and serves its end by writing the
 * points file and starting the monitor program. The timeoff file gives the end time, a record
 * number and a directory; the caller's name is then fetched from that record of NAMES.DOR in that
 * directory, so the parse has to come first.
 */
#include "door/dropfile/bbs_types_timeoff.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include "door/door_state.h"
#include "door/dropfile/bbs_types.h"
#include "door/dropfile/drop_files_io.h"
#include "door/files/shared_file.h"

namespace {

constexpr std::int32_t seconds_per_day = 86400;
constexpr std::size_t names_record_size = 64;

bool read_names_record(const std::string& dir, std::int64_t record, bbs_info& info) {
  SharedFile file;
  if (record < 1 || !set_shared_file_path(file, (dir + "NAMES.DOR").c_str()) ||
      open_shared_file(file, open_mode::read, true, false) != file_ok) {
    return false;
  }
  char bytes[names_record_size];
  // Records are numbered from 1, so record 3 starts at byte 128.
  const int read =
      read_shared_block(file, (record - 1) * std::int64_t{names_record_size}, bytes, sizeof bytes);
  // Closed before the result is looked at, so a failed read does not leave the file open.
  close_shared_file(file);
  if (read != transfer_ok) return false;
  copy_padded_name(info.login_name, std::string_view(bytes, 31));
  return true;
}

std::string timeoff_name(const char* stem, int node) {
  return stem + std::to_string(node) + ".dor";
}

}  // namespace

void parse_timeoff_file(std::string_view bytes, std::int32_t now, bbs_info& info,
                        std::int64_t& record, std::string& names_dir) {
  const std::vector<std::string> lines = split_lines(bytes, 127);
  record = 0;
  names_dir.clear();
  if (lines.size() >= 1) {
    const std::int32_t end = decimal_value(lines[0]);
    // An end earlier than now belongs to the next day: at 82800 (23:00), an end of 3600 (01:00) is
    // moved on by 86400 seconds to 90000.
    info.end_time = end < now ? time_after(end, seconds_per_day) : end;
  }
  // Without this line the record stays 0, which read_names_record refuses.
  if (lines.size() >= 2) record = decimal_value(lines[1]);
  if (lines.size() >= 5) info.line_feed_nulls = clamp_to<std::uint16_t>(decimal_value(lines[4]));
  if (lines.size() >= 7) {
    const std::string_view dir = lines[6];
    names_dir = drop_directory(dir.substr(0, dir.find_first_of(" \t\r\n")));
  }
}

int read_timeoff_files(int node, std::int32_t now, bbs_info& info) {
  std::string bytes;
  if (node < 0 || !read_bbs_file("", timeoff_name("timeoff", node), bytes))
    return timeoff_not_found;
  info.start_time = now;
  info.logon_time = now;
  info.timeoff_mode = true;
  std::int64_t record = 0;
  std::string names_dir;
  parse_timeoff_file(bytes, now, info, record, names_dir);
  // When the name cannot be read, info keeps the times and the mode set above.
  return read_names_record(names_dir, record, info) ? 0 : names_not_found;
}

int write_points_file(int node, std::int32_t now) {
  SharedFile file;
  if (node < 0 || !set_shared_file_path(file, timeoff_name("points", node).c_str()) ||
      open_shared_file(file, open_mode::replace, false, true) != file_ok) {
    return -1;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%lu\n%u\n", static_cast<unsigned long>(now), 0u);
  const bool written = write_shared_text(file, text);
  // The close stands first so that it runs even after a failed write; success needs both.
  return close_shared_file(file) == file_ok && written ? 0 : -1;
}

void set_monitor_program(const char* path) {
  door_state_of_process().monitor_program = path == nullptr ? "" : path;
}

// On success execv replaces the door's process and does not return, so anything the door must
// still finish has to be done before the call. A return of -1 means that no program was set or
// that it could not be started.
int start_monitor_program(int node) {
  std::string& monitor_path = door_state_of_process().monitor_program;
  if (monitor_path.empty()) return -1;
  std::string node_text = std::to_string(node);
  char* const argv[] = {monitor_path.data(), node_text.data(), nullptr};
  // The door ignores SIGPIPE for itself; the monitor program gets the usual default.
  std::signal(SIGPIPE, SIG_DFL);
  ::execv(monitor_path.c_str(), argv);
  return -1;
}
