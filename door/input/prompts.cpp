/*
 * Prints prompts and long listings and waits for the player's key. A listing's progress is kept in
 * the door's state, so successive paged_print calls share one line count and one Continuous choice
 * until a call with restart clears them. show_text_file builds on this: it restarts the listing,
 * feeds it the file line by line and ends with press_any_key.
 */
#include "door/input/prompts.h"

#include <cstdio>
#include <cstring>

#include "door/door_state.h"
#include "door/entry.h"
#include "door/files/shared_file.h"
#include "door/input/key_codes.h"
#include "door/input/keys.h"
#include "door/input/menus.h"
#include "door/screen/output.h"

namespace {

constexpr int lines_per_page = 21;
constexpr int prompt_row = 23;
constexpr int longest_file_line = 200;
constexpr const char* paging_prompt = "[M]ore, [S]top, or [C]ontinuous (RETURN = More)? ";

paging& listing() { return door_state_of_process().listing; }

// Asks how to go on after a full page: true when the player chose Stop.
bool ask_after_page(int colour) {
  // The prompt is wiped by its own length and the listing's colour sent again, so the next line
  // continues as if nothing had been asked. Clearing the count gives the next page its full
  // length. M and Enter need no branch of their own.
  door_printf("%s", paging_prompt);
  const int key = get_key_from("MSC\n\r", false);
  if (key == 'C') listing().continuous = true;
  erase_chars(static_cast<int>(std::strlen(paging_prompt)));
  door_printf("%s", colour_code(colour));
  listing().line_count = 0;
  return key == 'S';
}

// A listing that reached the bottom row moves up one line more: on a caller's terminal of 25
// rows its last line would sit on row 23, under the prompt.
void clear_prompt_row() {
  int column = 0;
  int row = 0;
  get_cursor_pos(&column, &row);
  if (row >= prompt_row) door_printf("\r\n");
}

}  // namespace

int press_any_key(const char* prompt, const char* allowed) {
  print_centered(prompt != nullptr && *prompt != '\0' ? prompt : "Press any key to continue...",
                 prompt_row);
  if (allowed != nullptr && *allowed != '\0') return get_key_from(allowed, false);
  // Ctrl-S and Ctrl-Q are the usual pause and resume keys of a terminal, so they must not count as
  // an answer.
  for (;;) {
    const int key = get_key_from("", false);
    if (key != key_ctrl('S') && key != key_ctrl('Q')) return key;
  }
}

int paged_print(const char* text, int colour, bool restart) {
  if (restart) listing() = paging{};
  door_printf("%s%s", colour_code(colour), text);
  // Without page prompts, check_pause takes their place after each line.
  if (listing().continuous) {
    check_pause();
    return 0;
  }
  // The count is raised first, so the 22nd line is the first to exceed 21 and bring the prompt.
  if (++listing().line_count > lines_per_page) return ask_after_page(colour) ? 1 : 0;
  return 0;
}

int show_text_file(const char* path, int colour, const char* missing_message) {
  // Read in binary so that the lines keep their carriage returns.
  SharedFile file;
  if (!set_shared_file_path(file, path) ||
      open_shared_file(file, open_mode::read, true, false) != file_ok) {
    return log_error(true, missing_message);
  }
  clear_screen();
  // This empty text counts as a line, so the first prompt comes after 21 lines of the file and
  // later ones after 22.
  paged_print("", colour, true);
  char line[longest_file_line + 1];
  // The end of the file and Stop both leave the loop here, so the file is closed and the colour
  // reset either way.
  while (read_shared_line(file, line, sizeof line) && paged_print(line, colour, false) == 0) {
  }
  close_shared_file(file);
  door_printf("%s", colour_code(7));
  clear_prompt_row();
  return press_any_key("", "");
}

void confirm_exit(int row) {
  move_cursor(0, row);
  clear_to_eol();
  door_printf("%sDo you wish to exit now (%sY/N%s)? %s", colour_code(4), colour_code(7),
              colour_code(4), colour_code(7));
  if (get_key_from("YN", true) == 'Y') door_exit();
  move_cursor(0, row);
  clear_to_eol();
  set_exit_prompt_shown(true);
}

int choose_graphics() {
  door_printf(
      "\r\n\r\n   Graphics options\r\n======================\r\n[1] No graphics\r\n"
      "[2] IBM graphics\r\n[3] IBM Color graphics\r\n \r\nDesired graphics: ");
  // The keys '1' to '3' become modes 0 to 2.
  return get_key_from("123", true) - '1';
}
