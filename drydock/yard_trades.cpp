/*
 * Decides what a buy or sell key does on a Ship Yards row. Refusals come first, then most rows go
 * through buy_row and sell_row with the rules gathered in yard_rules. Hulls have their own
 * purchase, one at a time with a yes or no question, because their price changes with the number
 * already fitted.
 */
#include "drydock/yard_trades.h"

#include "core/game_state.h"
#include "door/door.h"
#include "drydock/dock_screen.h"
#include "drydock/trade_screen.h"
#include "drydock/trades.h"
#include "drydock/yard_rows.h"

namespace {

ship_record& ship() { return game().roster.ship; }

stock_item stock_of_row(int row) { return component(row).stock; }

bool counted(int row) { return row == quarters_row || row == bays_row; }

// Tanks, launchers and tubes suggest a single unit even when more are on offer; other rows suggest
// the whole offer.
double first_offer(int row, double offer) {
  const bool one_at_a_time = row == tanks_row || row == launchers_row || row == tubes_row;
  if (!one_at_a_time) return offer;
  return offer >= 1.0 ? 1.0 : 0.0;
}

constexpr trade_rules yard_rules{buy_offer,    sell_limit, add_to_ship, unit_price,
                                 stock_of_row, counted,    first_offer};

void buy_hull(const dock_visit& visit) {
  char text[96];
  if (const char* refusal = hull_refusal(ship(), visit.terms, text, sizeof text)) {
    show_message(refusal);
    return;
  }
  const double price = next_hull_price(ship().hulls, visit.terms.price_factor);
  door_printf("%sOne more hull will cost %s%0.0f credits%s.  Go ahead and do it (%sY/N%s)? %s",
              colour_code(14), colour_code(15), price, colour_code(14), colour_code(15),
              colour_code(14), colour_code(15));
  const int answer = get_key_from("YN", true);
  clear_message_line();
  if (answer != 'Y') return;
  // The refusal is checked again after the answer, since the earlier check came before the wait
  // for a key. The price is the one the player agreed to, and the refusal text is dropped here.
  trade_with_colony(visit, [&visit, price](colony_record& colony) {
    char refusal[96];
    if (hull_refusal(ship(), visit.terms, refusal, sizeof refusal) != nullptr) return false;
    ship().credits -= price;
    add_to_ship(hulls_row, ship(), 1);
    settle_with_colony(colony, stock_item::none, 0.0, price);
    return true;
  });
}

const char* refusal_to_sell(int row) {
  switch (row) {
    case hulls_row:
      return "\aHull sections cannot be sold.";
    case launchers_row:
      return "\aMissile Launchers cannot be sold.";
    case tubes_row:
      return "\aTorpedo Tubes cannot be sold.";
    default:
      return nullptr;
  }
}

}  // namespace

void trade_on_row(const dock_visit& visit, int row, bool selling) {
  // This check also clears the message line when it lets the trade through, so it has to run
  // before anything is asked or shown.
  if (refused_without_yards(visit, needs_yards(row))) return;
  if (selling) {
    if (const char* refusal = refusal_to_sell(row)) {
      show_message(refusal);
    } else {
      sell_row(visit, yard_rules, row);
    }
  } else if (row == hulls_row) {
    buy_hull(visit);
  } else {
    buy_row(visit, yard_rules, row);
  }
}
