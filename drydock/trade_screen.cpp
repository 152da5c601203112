/*
 * Drives a screen of buyable rows from the functions and texts in a trade_screen. Heads, names,
 * prices and summary labels are drawn once, while the changing values and the cursor are refreshed
 * before each key. The cursor turns a key into an action, and a trade is handed to the screen's
 * act with its row and side.
 */
#include "drydock/trade_screen.h"

#include "colonies/economy.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

void draw_screen(const dock_visit& visit, const trade_screen& screen) {
  draw_heading(visit.top_line, screen.heads);
  for (int row = 0; row < screen.row_count; ++row) {
    move_cursor(5, first_trade_row + row);
    door_printf("[ ]  [ ]   %-s", screen.name(row));
    move_cursor(68, first_trade_row + row);
    door_printf("%s", screen.price(row, visit.terms).c_str());
  }
  const int rule_row = first_trade_row + screen.row_count;
  move_cursor(0, rule_row);
  door_printf("%s%s%s", colour_code(14), column_rule().c_str(), colour_code(6));
  for (int line = 0; line < screen.summary_lines; ++line) {
    move_cursor(0, rule_row + 1 + line);
    door_printf("%s", screen.summary[line]);
  }
  door_printf("%s", colour_code(14));
  print_centered("Press [ESC] to return to Dry Dock", 23);
}

}  // namespace

void run_trade_screen(dock_visit visit, const trade_screen& screen) {
  // visit is a copy, so the fresh terms set below stay within this screen, while over is still
  // shared with the caller.
  if (!visit_goes_on(visit)) return;
  update_colony(visit.colony, false);
  // The terms are read from game().colony, so this must follow the update.
  visit.terms = terms_of_dock(game().colony, game().current_slot);
  shown_values shown;
  trade_cursor cursor(first_trade_row, first_trade_row + screen.row_count - 1);
  draw_screen(visit, screen);
  for (;;) {
    screen.show(visit, shown);
    cursor.draw();
    const cursor_action action = cursor.handle(to_upper(get_key()));
    if (action == cursor_action::leave) break;
    if (action == cursor_action::redraw) {
      draw_screen(visit, screen);
      // draw_screen paints neither values nor cursor, so both must forget what they showed and be
      // drawn anew on the next pass.
      shown.forget();
      cursor.forget();
    } else if (action == cursor_action::act) {
      // The cursor counts screen rows, whereas act expects rows from 0.
      screen.act(visit, cursor.row() - first_trade_row, cursor.selling());
      if (*visit.over) break;
    }
  }
  store_roster();
}

std::string price_column(bool yard_item, double price, const dock_terms& terms) {
  if (!terms.has_yards && yard_item) return "    N/A";
  // The player's own stock costs him nothing, whatever price was passed in.
  if (!yard_item && terms.kind == dock_kind::own_colony) return "   0.00";
  return printed("%7.2f", price);
}

bool refused_without_yards(const dock_visit& visit, bool yard_item) {
  // Stock items come from the colony itself and can be traded without yards.
  if (!visit.terms.has_yards && yard_item) {
    show_message("\aThere are no ship yards here.");
    return true;
  }
  clear_message_line();
  return false;
}
