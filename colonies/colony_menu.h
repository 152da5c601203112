#pragma once

#include <functional>

// One screen of Colony Command's menus: the items are formatted afresh for every drawing, the
// top line names the current colony (game().colony) and the colours are the colony menus'.
class colony_menu {
 public:
  static constexpr int most_items = 10;

  colony_menu(const char* title, const char* keys) : title_(title), keys_(keys) {}

  void add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // run_menu's key; redraw_item as there (1 + the index of the one item to draw again).
  int choose(int redraw_item) const;

 private:
  static constexpr int item_size = 96;

  const char* title_;
  const char* keys_;
  char text_[most_items][item_size] = {};
  const char* items_[most_items + 1] = {""};
  int count_ = 0;
};

inline constexpr int colony_prompt_row = 22;
inline constexpr int colony_text_colour = 7;
inline constexpr int colony_value_colour = 15;

// The loop every sub-menu of Colony Command shares: choose draws the menu (with the item to
// redraw) and gives the key; act handles a key other than R and ESC and returns 1 + the item it
// changed, 0 for none, or -1 when the colony was lost; leave is what R does. The result is
// leave's, or false for a lost colony.
bool run_colony_sub_menu(const std::function<int(int redraw_item)>& choose,
                         const std::function<int(int key)>& act,
                         const std::function<bool()>& leave);
