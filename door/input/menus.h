#pragma once

#include <cstddef>
#include <functional>

// The menu engine every screen of the game uses. Colours are PC colour numbers 0-15.

// Shows a menu and returns the chosen key (upper case), or 27 for ESC. items ends with an
// empty text; character i of keys is the hot key of item i, the first is the default.
// redraw_item is 0 for a full drawing or 1 + the index of the one item to draw again.
int run_menu(const char* top_line, const char* title, const char* const* items, const char* keys,
             int redraw_item, int title_colour, int frame_colour, int highlight_colour,
             int item_colour);
// A menu screen's loop: choose shows the menu and returns run_menu's key; ESC asks
// confirm_exit on confirm_row and any other key goes to act, until act returns false.
void run_menu_loop(int confirm_row, const std::function<int()>& choose,
                   const std::function<bool(int key)>& act);
// A title in the form sysops see ("%s  (Sysop)"), or the title itself.
const char* menu_title(char* buffer, std::size_t size, const char* title, bool sysop);

// The items and hot keys of a menu whose items depend on the moment, added in order and kept
// in the form run_menu takes.
template <int most>
struct menu_list {
  const char* items[most + 1] = {};
  char keys[most + 1] = {};
  int count = 0;

  void add(char key, const char* text) {
    items[count] = text;
    keys[count] = key;
    items[++count] = "";
  }
};

// The player's choice of the compact text form of the menus.
bool expert_mode();
void set_expert_mode(bool on);
// Set by the game before a menu that may be shown in the compact form.
void set_expert_allowed(bool allowed);
// Set when the player answered No to confirm_exit; menu loops test and clear it to redraw.
bool exit_prompt_shown();
void set_exit_prompt_shown(bool shown);
