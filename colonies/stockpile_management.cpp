/*
 * Lets a player set the stock limits of his colony, one menu item for each. Everything hangs on
 * the stockpiles table: choose prints its entries, and change turns the letter back into a
 * position there, asks for a level and stores it through edit_own_colony.
 */
#include <array>

#include "colonies/colony_edit.h"
#include "colonies/colony_menu.h"
#include "colonies/colony_menus.h"
#include "colonies/number_prompts.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr double most_stock = 99999999.0;

// item is a printf format that takes the colour code and then the level. The member pointer lets
// the same code read and write whichever field the entry names.
struct stockpile {
  const char* item;
  const char* question;
  double colony_record::*level;
};

// The position decides the letter, A for the first, so a new entry also needs a letter before R in
// choose.
constexpr std::array<stockpile, 7> stockpiles = {{
    {"Metal Ore    : %s%8.0f", "New metal ore stockpile", &colony_record::metal_ores_threshold},
    {"Torpedos     : %s%8.0f", "New torpedo stockpile", &colony_record::torpedoes_threshold},
    {"Missiles     : %s%8.0f", "New missile stockpile", &colony_record::missiles_threshold},
    {"Probes       : %s%8.0f", "New probe stockpile", &colony_record::probes_threshold},
    {"Fighter Ships: %s%8.0f", "New fighter ship stockpile", &colony_record::fighters_threshold},
    {"Surface Guns : %s%8.0f", "New surface gun stockpile", &colony_record::surface_guns_threshold},
    {"Troops       : %s%8.0f", "New troop stockpile", &colony_record::max_troops},
}};

int choose(int redraw_item) {
  colony_menu menu("S T O C K P I L E   M A N A G E M E N T", "ABCDEFGR");
  for (const stockpile& s : stockpiles) {
    menu.add(s.item, colour_code(colony_value_colour), game().colony.*s.level);
  }
  menu.add("Return to Colony Command");
  return menu.choose(redraw_item);
}

// Asks for the stock level of the key's item and stores it: the changed item, or -1.
int change(int key) {
  const int item = key - 'A';
  // R gives 17, beyond the table, and so changes nothing; C gives 2 and is reported as item 3.
  if (item < 0 || item >= static_cast<int>(stockpiles.size())) return 0;
  const stockpile& s = stockpiles[static_cast<std::size_t>(item)];
  const double level = ask_amount(s.question, 0.0, most_stock, game().colony.*s.level, "%0.0f",
                                  colony_prompt_row, colony_value_colour, colony_text_colour);
  const bool stored =
      edit_own_colony(game().colony.number, [&s, level](colony_record& c) { c.*s.level = level; });
  return stored ? item + 1 : -1;
}

}  // namespace

bool stockpile_management() {
  return run_colony_sub_menu(choose, change, [] { return true; });
}
