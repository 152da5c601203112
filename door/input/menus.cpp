/*
 * Shows a menu and returns the key chosen, either as a full screen with a movable highlight or, in
 * expert mode, as a single prompt line. run_menu picks the form on each pass and repeats while the
 * result is Ctrl-L. Both forms therefore use Ctrl-L to ask for a redraw, and also to switch form
 * after changing the expert setting. The settings and the column of the items live in the door
 * state and so outlast a single call.
 */
#include "door/input/menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "door/door_state.h"
#include "door/input/key_codes.h"
#include "door/input/keys.h"
#include "door/input/prompts.h"
#include "door/screen/output.h"

namespace {

constexpr int parking_row = 23;

menu_settings& settings() { return door_state_of_process().menus; }

// Holds borrowed pointers, which must stay valid while the menu runs. items[i] belongs to keys[i],
// and first_row is the screen row of item 0.
struct menu {
  const char* top_line;
  const char* title;
  const char* const* items;
  const char* keys;
  int count;
  int first_row;
  int title_colour;
  int frame_colour;
  int highlight_colour;
  int item_colour;
};

// Stops at the first empty item or at the end of keys. The item is read first, so items needs one
// entry beyond the last one used: "Go", "Stay", "" with keys "GS" gives 2.
int count_items(const char* const* items, const char* keys) {
  int count = 0;
  while (items[count][0] != '\0' && keys[count] != '\0') ++count;
  return count;
}

int menu_column(const menu& m) {
  int longest = 0;
  for (int i = 0; i < m.count; ++i) longest = std::max(longest, visible_length(m.items[i]));
  // A longest item of 20 gives column 28; one of more than 76 gives 0 and not a negative column.
  return std::max(0, (76 - longest) / 2);
}

void draw_frame(const menu& m) {
  clear_screen();
  door_printf("%s", colour_code(m.title_colour));
  print_centered(m.top_line, 0);
  // The 4 are the two blanks on each side of the title. "Main" gives 8, and the two corners make
  // the top 10 wide, the same as the middle row with its sides.
  const std::size_t width = static_cast<std::size_t>(visible_length(m.title)) + 4;
  const std::string frame = colour_code(m.frame_colour);
  const std::string title = std::string(colour_code(m.title_colour)) + m.title;
  std::string top, middle, bottom;
  if (graphics_mode() != 0) {
    const std::string line(width, '\xc4');
    top = frame + '\xda' + line + '\xbf';
    middle = frame + "\xb3  " + title + frame + "  \xb3";
    bottom = frame + '\xc0' + line + '\xd9';
  } else {
    top = bottom = frame + std::string(width, '=');
    middle = title;
  }
  print_centered(top.c_str(), m.first_row - 4);
  print_centered(middle.c_str(), m.first_row - 3);
  print_centered(bottom.c_str(), m.first_row - 2);
}

void draw_item(const menu& m, int i) {
  move_cursor(settings().column, m.first_row + i);
  door_printf("%s[%c] %s", colour_code(m.item_colour), m.keys[i], m.items[i]);
}

// Rewrites just the key and its brackets, so moving the highlight leaves the item text alone.
void show_key(const menu& m, int i, bool highlighted) {
  move_cursor(settings().column, m.first_row + i);
  if (highlighted) {
    door_printf("%s<%c>", colour_code(m.highlight_colour), m.keys[i]);
    move_cursor(0, parking_row);
  } else {
    door_printf("%s[%c]", colour_code(m.item_colour), m.keys[i]);
  }
}

// The keypad digits that move the menu cursor, or -1 for any other key.
int moved_cursor(const menu& m, int cursor, int key) {
  // 8 and 2 step up and down and wrap round: with five items, 8 on item 0 goes to item 4. 7 and 1
  // go to the first and last.
  switch (key) {
    case '8':
      return cursor == 0 ? m.count - 1 : cursor - 1;
    case '2':
      return cursor == m.count - 1 ? 0 : cursor + 1;
    case '7':
      return 0;
    case '1':
      return m.count - 1;
    default:
      return -1;
  }
}

int cursor_loop(const menu& m, int cursor) {
  show_key(m, cursor, true);
  for (;;) {
    const int key = to_upper(get_key());
    if (is_enter(key) || key == ' ') {
      show_key(m, cursor, false);
      return static_cast<unsigned char>(m.keys[cursor]);
    }
    if (key == key_ctrl('L')) return key_ctrl('L');
    if (key == key_ctrl('X') && settings().expert_allowed) {
      settings().expert = true;
      // The setting has changed, so run_menu's next pass draws the prompt form.
      return key_ctrl('L');
    }
    // Cursor digits are tried before the menu's own keys, so an item whose key is 1, 2, 7 or 8 can
    // be chosen just through the highlight.
    if (const int moved = moved_cursor(m, cursor, key); moved >= 0) {
      show_key(m, cursor, false);
      cursor = moved;
      show_key(m, cursor, true);
    } else if (key == key_escape ||
               (key != 0 && std::memchr(m.keys, key, static_cast<std::size_t>(m.count)))) {
      show_key(m, cursor, false);
      return key;
    }
  }
}

int full_screen_choice(const menu& m, int& redraw_item) {
  int cursor = 0;
  // redraw_item counts from 1. That one line is redrawn on the screen already there and the
  // highlight starts on it; the reset to 0 makes a following Ctrl-L draw the whole menu.
  if (redraw_item > 0) {
    cursor = redraw_item - 1;
    draw_item(m, cursor);
    clear_to_eol();
    redraw_item = 0;
  } else {
    draw_frame(m);
    for (int i = 0; i < m.count; ++i) draw_item(m, i);
  }
  return cursor_loop(m, cursor);
}

int expert_choice(const menu& m) {
  const char* item = colour_code(m.item_colour);
  const char* highlight = colour_code(m.highlight_colour);
  clear_screen();
  door_printf("%s", colour_code(m.title_colour));
  print_centered(m.top_line, 0);
  door_printf("\r\n\r\n%s%s%s\r\n\r\n[%s", colour_code(m.title_colour), m.title, item, highlight);
  for (int i = 0; i < m.count; ++i) door_printf(i == 0 ? "%c" : ",%c", m.keys[i]);
  door_printf("%s] Your choice (%sdefault = %c%s): %s", item, highlight, m.keys[0], item,
              highlight);
  // Ctrl-L, Escape, both Enter codes and Ctrl-X are let through besides the menu's keys.
  const std::string allowed = "\x0c\x1b\n\r\x18" + std::string(m.keys, m.keys + m.count);
  int key = get_key_from(allowed.c_str(), false);
  // Replaced before the echo below, so the caller sees the default key that Enter stood for.
  if (is_enter(key)) key = static_cast<unsigned char>(m.keys[0]);
  if (key == key_ctrl('X')) {
    settings().expert = false;
    key = key_ctrl('L');
  }
  if (key != key_ctrl('L') && key != key_escape) door_printf("%c\r\n", key);
  return key;
}

}  // namespace

int run_menu(const char* top_line, const char* title, const char* const* items, const char* keys,
             int redraw_item, int title_colour, int frame_colour, int highlight_colour,
             int item_colour) {
  const int count = count_items(items, keys);
  // An empty menu answers as if Escape had been pressed; the code below relies on at least one
  // item.
  if (count == 0) return key_escape;
  const menu m{top_line,     title,        items,
               keys,         count,        (24 - count) / 2 + 2,
               title_colour, frame_colour, highlight_colour,
               item_colour};
  // A single line must line up with the items already on screen, so the column is worked out anew
  // just for a full draw.
  if (redraw_item <= 0 || redraw_item > count) {
    redraw_item = 0;
    settings().column = menu_column(m);
  }
  // Starts as a redraw request so that the loop runs at least once.
  int result = key_ctrl('L');
  while (result == key_ctrl('L')) {
    if (settings().expert && settings().expert_allowed) {
      // The prompt form clears the screen, so a later switch back has to draw the whole menu.
      redraw_item = 0;
      result = expert_choice(m);
    } else {
      result = full_screen_choice(m, redraw_item);
    }
  }
  return result;
}

void run_menu_loop(int confirm_row, const std::function<int()>& choose,
                   const std::function<bool(int key)>& act) {
  for (;;) {
    set_exit_prompt_shown(false);
    const int key = choose();
    if (key == key_escape) {
      // When confirm_exit returns, the menu is offered again; the loop itself ends when act
      // returns false.
      confirm_exit(confirm_row);
    } else if (!act(key)) {
      return;
    }
  }
}

const char* menu_title(char* buffer, std::size_t size, const char* title, bool sysop) {
  // A title too long for size is cut and still ends in NUL. The buffer must outlive the use of the
  // returned pointer.
  std::snprintf(buffer, size, sysop ? "%s  (Sysop)" : "%s", title);
  return buffer;
}

bool expert_mode() { return settings().expert; }
void set_expert_mode(bool on) { settings().expert = on; }
void set_expert_allowed(bool allowed) { settings().expert_allowed = allowed; }
bool exit_prompt_shown() { return settings().exit_prompt_shown; }
void set_exit_prompt_shown(bool shown) { settings().exit_prompt_shown = shown; }
