/*
 * Brings the current colony up to date and turns it into a report for the terminal or a file, and
 * passes messages to colony owners. The screen and file paths share current_report, which works
 * through the global game().colony, so the right colony must be loaded before either starts. Owner
 * messages go straight to the message base unless a held_colony_reports object is alive; then they
 * queue in held_reports until the outermost one ends.
 */
#include "colonies/colony_report.h"

#include <cstdio>
#include <utility>

#include "colonies/colony_report_text.h"
#include "colonies/economy.h"
#include "colonies/unemployment.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/star_date.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

// The update must come first: it reloads the colony from the file, dropping unsaved changes in
// game().colony, and the unemployment is worked out from the new figures. Passing false keeps the
// daily sale and the revolt check out of a mere look.
colony_report_text current_report() {
  update_colony(game().colony.number, false);
  double unemployed = 0.0;
  double rate = 0.0;
  compute_unemployment(game().colony, unemployed, rate);
  return format_colony_report(game().colony, star_date_text(door_clock().wall_time()).c_str(),
                              unemployed, rate);
}

void show_report() {
  clear_screen();
  move_cursor(0, 0);
  const colony_report_text report = current_report();
  print_centered(report.title.c_str(), 0);
  print_centered(report.star_date.c_str(), 1);
  move_cursor(0, 3);
  for (const std::string& line : report.lines) door_printf("%s", line.c_str());
  move_cursor(0, 23);
  door_printf("%sPress [RETURN] to continue...", colour_code(7));
  get_key_from("\n\r", false);
}

void log_file_failure(int status) {
  char message[128];
  std::snprintf(message, sizeof message, "Cannot create the colony report file: %s",
                file_error_text(status));
  log_error(false, message);
}

// The formatter takes its colours from the global graphics mode, so mode 0 is set around it and
// the old mode put back. Title and date come without line ends and get them here; the body lines
// bring their own.
std::string report_file_text() {
  const int mode = graphics_mode();
  set_graphics_mode(0);
  const colony_report_text report = current_report();
  set_graphics_mode(mode);
  std::string text = report.title + "\r\n" + report.star_date + "\r\n\r\n";
  for (const std::string& line : report.lines) text += line;
  return text;
}

// The file replaces any older report as a whole, so no reader sees it short.
bool write_report_to(const char* path) {
  // The file is opened before the text is made, so a path that cannot be opened returns without
  // updating the colony.
  SharedFile file;
  const int status = set_shared_file_path(file, path)
                         ? open_shared_file(file, open_mode::replace, true, true)
                         : file_failed;
  if (status != file_ok) {
    log_file_failure(status);
    return false;
  }
  const std::string text = report_file_text();
  const bool written = write_shared_block(file, 0, text.data(), text.size()) == transfer_ok;
  // Closed before either result is tested, so a failed write still closes the file and a failed
  // close also counts as failure.
  const int closed = close_shared_file(file);
  if (!written || closed != file_ok) {
    log_file_failure(file_failed);
    return false;
  }
  return true;
}

void write_report_file() {
  const colony_record& c = game().colony;
  char name[32];
  std::snprintf(name, sizeof name, "S%dP%d.DAT", c.system, c.planet);
  write_report_to(name);
}

struct colony_report_message {
  int owner_slot;
  std::vector<std::string> lines;
};

struct report_hold {
  // Number of held_colony_reports objects alive; reports queue while it is above 0.
  int depth = 0;
  std::vector<colony_report_message> waiting;
};
report_hold held_reports;

void write_colony_report_message(int owner_slot, const std::vector<std::string>& lines) {
  clear_message_text();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    set_message_line(static_cast<int>(i), lines[i].c_str());
  }
  message_header header;
  header.to = static_cast<std::int16_t>(owner_slot);
  header.to_kind = kind_captain;
  header.from = 0;
  header.from_kind = kind_hyperwave_channels;
  header.special = message_plain;
  write_message(false, header);
}

}  // namespace

void send_colony_report(int owner_slot, const std::vector<std::string>& lines) {
  if (held_reports.depth > 0) {
    held_reports.waiting.push_back({owner_slot, lines});
  } else {
    write_colony_report_message(owner_slot, lines);
  }
}

held_colony_reports::held_colony_reports() { ++held_reports.depth; }

held_colony_reports::~held_colony_reports() {
  if (--held_reports.depth > 0) return;
  // The queue is emptied before the first message is written. The depth is already 0 here, so a
  // report sent from now on is written at once.
  std::vector<colony_report_message> waiting = std::move(held_reports.waiting);
  held_reports.waiting.clear();
  for (const colony_report_message& report : waiting) {
    write_colony_report_message(report.owner_slot, report.lines);
  }
}

void colony_report(bool to_file) {
  if (to_file) {
    write_report_file();
  } else {
    show_report();
  }
}

bool write_colony_report(int number, const char* path) {
  // Makes the given colony the current one, and it stays so after the return.
  load_colony(number);
  return write_report_to(path);
}
