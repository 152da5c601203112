/*
 * Shows a help file page by page in the listing window. help_command opens the file and writes the
 * first page; the file then stays open in the popup state, so continue_help reads on from where
 * the last page stopped. The end of the file and a failed open both finish through end_of_help.
 */
#include <cstdio>
#include <cstring>

#include "door/door.h"
#include "flight/command_handlers.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/flight_state.h"
#include "flight/listing_page.h"

namespace {

constexpr int help_page_kind = 2;
// A file line is read up to 38 characters and shown in the window's 37.
constexpr int read_width = 38;
constexpr int shown_width = 37;

void help_file_name(char* name, std::size_t size) {
  const char* topic = flight().command.words[1];
  // No topic and an unknown one both lead to the quick reference, and the table is indexed only
  // with a known command.
  const int index = topic[0] != '\0' ? command_index(topic) : unknown_command;
  if (index == unknown_command) {
    std::snprintf(name, size, "Help\\QuickRef.hlp");
  } else {
    std::snprintf(name, size, "Help\\Help%s.hlp", command_table[index].name);
  }
}

void end_of_help() {
  SharedFile& file = flight().popups.help_file;
  close_shared_file(file);
  file = {};
  page_fill();
  finish_listing();
}

// One page: the heading, then file lines until the window's last row is written.
void help_page() {
  SharedFile& file = flight().popups.help_file;
  page_line("         Online Ship's Help");
  page_line("");
  // The row is back at 1 once the window is full. The heading above must come first, since it
  // moves the row off 1 and lets the loop start.
  while (flight().popups.page_row != 1) {
    char line[read_width + 1];
    if (!read_shared_line(file, line, sizeof line)) {
      end_of_help();
      return;
    }
    // Cuts off a 38th character; a shorter line already ends before this point.
    line[shown_width] = '\0';
    line[std::strcspn(line, "\r\n")] = '\0';
    page_line(line);
  }
  prompt_for_enter();
}

}  // namespace

void help_command() {
  char name[32];
  help_file_name(name, sizeof name);
  clear_command_row();
  page_begin(help_page_kind);
  SharedFile& file = flight().popups.help_file;
  // An earlier help listing may have left its file open, so it is closed before the entry is
  // reused.
  close_shared_file(file);
  file = {};
  set_shared_file_path(file, name);
  const int status = open_shared_file(file, open_mode::read, false, false);
  if (status == file_ok) {
    help_page();
    return;
  }
  char message[128];
  std::snprintf(message, sizeof message, "Error opening help file (%s): %s", name,
                file_error_text(status));
  log_error(false, message);
  file = {};
  page_line("Error opening help file");
  end_of_help();
}

void continue_help() { help_page(); }
