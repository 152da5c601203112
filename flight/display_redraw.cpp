/*
 * Sends the parts of the screen that changed, or all of it. draw_changes compares with what was
 * last drawn and relies on those records being true, so full_redraw first resets them, then draws
 * the frame, and lets the world tick fill in the fields on top.
 */
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "door/door.h"
#include "flight/display.h"
#include "flight/display_parts.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"

namespace {

// Indexed by object type less one, for types 1 to 5.
constexpr const char* list_marks = " -*@-";

// Any other type, such as the 0 of a free letter, prints four blanks, which wipes the old entry.
void show_list_entry(int entry, const letter_entry& letter) {
  char text[8] = "    ";
  if (letter.type >= 1 && letter.type <= 5) {
    const char mark = letter.type == 1 ? ' ' : list_marks[letter.type - 1];
    std::snprintf(text, sizeof text, "%c%3u", mark, static_cast<unsigned>(letter.id));
  }
  print_field(2, 5 + entry, text, 14);
}

}  // namespace

void draw_object_list() {
  display_state& d = flight().display;
  for (int entry = 0; entry < letter_count; ++entry) {
    const letter_entry& letter = d.letters[static_cast<std::size_t>(entry)];
    shown_letter& shown = d.letters_shown[static_cast<std::size_t>(entry)];
    if (shown.type == letter.type && shown.id == letter.id) continue;
    show_list_entry(entry, letter);
    shown = {letter.type, letter.id};
  }
}

void draw_changes() {
  draw_status_fields();
  // A page covers the map's area, so map cells wait until it closes.
  if (flight().popups.page_kind == 0) draw_map_changes();
  draw_object_list();
}

void full_redraw() {
  const game_state& g = game();
  const index_entry& me = g.index[static_cast<std::size_t>(g.current_slot)];
  reset_drawn_map();
  show_screen_file(flight().popups.page_kind != 0);
  // The frame may hold anything on the command row.
  flight().command.row_clear = false;
  char text[32];
  std::snprintf(text, sizeof text, "USS %s", me.ship_name);
  // Centres the name in 13 columns: one of 3 letters starts at 61 + 5 = 66.
  print_field(61 + (13 - static_cast<int>(std::strlen(me.ship_name))) / 2, 5, text, 14);
  std::snprintf(text, sizeof text, "%3u", static_cast<unsigned>(g.current_slot));
  print_field(75, 6, text, 14);
  print_field(3, 4, text, 14);
  forget_shown_fields();
  world_tick();
  show_messages(6);
  if (flight().time_warning_given) show_time_warning();
}
