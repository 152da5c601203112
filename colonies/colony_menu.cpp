/*
 * Collects the formatted items of a colony menu, shows them under a line naming the colony in
 * game().colony, and drives the loop of a sub menu. That colony must be loaded before choose is
 * called.
 */
#include "colonies/colony_menu.h"

#include <cstdarg>
#include <cstdio>

#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr int title_colour = 10;
constexpr int frame_colour = 6;
constexpr int key_colour = 15;
constexpr int item_colour = 7;

}  // namespace

void colony_menu::add(const char* format, ...) {
  // An item beyond the limit is dropped without notice, though its key stays in keys_.
  if (count_ == most_items) return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text_[count_], item_size, format, arguments);
  va_end(arguments);
  items_[count_] = text_[count_];
  // Keeps an empty string after the last item as the end mark, so items_ needs room for most_items
  // + 1 pointers.
  items_[++count_] = "";
}

int colony_menu::choose(int redraw_item) const {
  const colony_record& c = game().colony;
  char top_line[item_size];
  std::snprintf(top_line, sizeof top_line, "Working on colony %s (Star System %u, Planet %u)",
                c.name, static_cast<unsigned>(c.system), static_cast<unsigned>(c.planet));
  char title[64];
  menu_title(title, sizeof title, title_, game().is_sysop);
  set_expert_allowed(true);
  return run_menu(top_line, title, items_, keys_, redraw_item, title_colour, frame_colour,
                  key_colour, item_colour);
}

// The result of act is the item that the next choose gets as redraw_item; a negative one ends the
// loop and returns false. Key R ends it with the answer of leave.
bool run_colony_sub_menu(const std::function<int(int redraw_item)>& choose,
                         const std::function<int(int key)>& act,
                         const std::function<bool()>& leave) {
  int changed = 0;
  bool result = false;
  run_menu_loop(
      colony_prompt_row,
      [&] {
        const int key = choose(changed);
        changed = 0;
        return key;
      },
      [&](int key) {
        if (key == 'R') {
          result = leave();
          return false;
        }
        changed = act(key);
        return changed >= 0;
      });
  return result;
}
