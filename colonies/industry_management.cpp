/*
 * Lets the player divide the colony's work force among its industries. The edits go into a local
 * copy of the colony, which the three callbacks of industry_management share: choose shows it,
 * change alters one share at a time, and store_shares balances the result and writes it back.
 * Until that last step the shares need not add up, and the adjustment line shows by how much they
 * are off.
 */
#include <array>
#include <cstdio>

#include "colonies/colony_edit.h"
#include "colonies/colony_menu.h"
#include "colonies/colony_menus.h"
#include "colonies/number_prompts.h"
#include "colonies/work_force.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// Screen position of the adjustment line; it has to agree with where the menu draws that item.
constexpr int adjustment_row = 16;
constexpr int adjustment_column = 19;

struct industry {
  const char* item;
  const char* question;
};

// Entries must stay in the order of industry_share_fields, because one index picks both the text
// and the share. In each item %s takes the colour code and %5.1f the percentage.
constexpr std::array<industry, industry_share_fields.size()> industries = {{
    {"Mining        : %s%5.1f%%", "New Mining labor assignment"},
    {"Ore Refining  : %s%5.1f%%", "New Ore Refining labor assignment"},
    {"Basic Industry: %s%5.1f%%", "New Basic Industry labor assignment"},
    {"Armaments     : %s%5.1f%%", "New Armaments labor assignment"},
    {"Ship Yards    : %s%5.1f%%", "New Ship Yards labor assignment"},
    {"Service Sector: %s%5.1f%%", "New Service Sector labor assignment"},
    {"Construction  : %s%5.1f%%", "New Construction labor assignment"},
}};

const char* value_colour() { return colour_code(colony_value_colour); }

// The gap is a fraction, so 0.05 is shown as +5.0%; the plus flag prints the sign of a positive
// gap too.
void format_adjustment(const colony_record& shares, char* buffer, std::size_t size) {
  std::snprintf(buffer, size, "Assignments need to be adjusted %s%+0.1f%%", value_colour(),
                100.0 * industry_share_gap(shares));
}

int choose(const colony_record& shares, int redraw_item) {
  // The keys follow the order of the add calls; the blank stands for the adjustment line, which
  // cannot be chosen.
  colony_menu menu("I N D U S T R Y   M A N A G E M E N T", "ABCDEFG R");
  for (std::size_t i = 0; i < industries.size(); ++i) {
    menu.add(industries[i].item, value_colour(), 100.0 * (shares.*industry_share_fields[i]));
  }
  char adjustment[96];
  format_adjustment(shares, adjustment, sizeof adjustment);
  menu.add("%s", adjustment);
  menu.add("Return to Colony Command");
  return menu.choose(redraw_item);
}

// The adjustment line follows every change without a redraw of the whole menu.
void redraw_adjustment(const colony_record& shares) {
  char adjustment[96];
  format_adjustment(shares, adjustment, sizeof adjustment);
  move_cursor(0, adjustment_row);
  clear_to_eol();
  move_cursor(adjustment_column, adjustment_row);
  door_printf("%s[ ] %s", colour_code(colony_text_colour), adjustment);
}

// The balanced shares go over a fresh copy of the colony, and only then is its work force
// put to work by them.
bool store_shares(colony_record& shares) {
  balance_industry_shares(shares);
  return edit_own_colony(shares.number, [&shares](colony_record& c) {
    // Only the shares are copied, so everything else in the colony keeps the values of the fresh
    // record.
    for (const auto share : industry_share_fields) c.*share = shares.*share;
    assign_work_force(c);
  });
}

// Asks for the share of the key's industry; nothing is stored before the player leaves.
int change(colony_record& shares, int key) {
  // Key C gives index 2, Basic Industry, and returns 3; a key outside the table returns 0 and
  // changes nothing.
  const int item = key - 'A';
  if (item < 0 || item >= static_cast<int>(industries.size())) return 0;
  const auto i = static_cast<std::size_t>(item);
  const double percent =
      ask_amount(industries[i].question, 0.0, 100.0, 100.0 * (shares.*industry_share_fields[i]),
                 "%0.1f", colony_prompt_row, colony_value_colour, colony_text_colour);
  // Shares are held as fractions: 12.5 becomes 0.125. The other shares stay as they are, so the
  // adjustment line has to be redrawn.
  shares.*industry_share_fields[i] = percent * 0.01;
  redraw_adjustment(shares);
  return item + 1;
}

}  // namespace

bool industry_management() {
  colony_record shares = game().colony;
  return run_colony_sub_menu([&shares](int redraw_item) { return choose(shares, redraw_item); },
                             [&shares](int key) { return change(shares, key); },
                             [&shares] { return store_shares(shares); });
}
