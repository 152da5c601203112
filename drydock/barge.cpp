/*
 * Sells the Assault Barge installation and supplies the trade screen for what the barge carries.
 * install_barge() brings the colony up to date, checks its yards and passes to
 * offer_installation(), which takes payment, fits the barge and stores the roster. barge_items()
 * hands barge_screen to the shared trade loop, which calls back for names, prices, values and
 * trades; the trades themselves follow barge_rules. Both paths work on the ship in the game's
 * current roster.
 */
#include "drydock/barge.h"

#include "colonies/economy.h"
#include "core/data_files.h"
#include "core/format.h"
#include "core/game_state.h"
#include "door/door.h"
#include "drydock/barge_rows.h"
#include "drydock/trade_screen.h"
#include "drydock/trades.h"

namespace {

constexpr int summary_row = first_trade_row + barge_row_count + 1;
constexpr int smallest_barge_yard = 25;
constexpr const char* summary[] = {
    " Max Warp Factor (with Barge):            Crew Capacity   :",
    " Acceleration    (with Barge):            Fighter Capacity:",
    " Max Turn        (with Barge):            Credits         :",
    " Shield Capacity (with Barge):       MW",
};

// Numbering goes on from the item rows, which use slots 0 to 3 of the same shown_values. An
// overlap would make two values overwrite each other's record of what was last drawn.
enum summary_slot : int {
  warp_slot = barge_row_count,
  acceleration_slot,
  turn_slot,
  shield_slot,
  crew_slot,
  fighter_slot,
  credits_slot
};

ship_record& ship() { return game().roster.ship; }

bool counted(int) { return true; }
// Quarters and bays are offered from none up; mercenaries and fighters all that fits.
double first_offer(int row, double offer) { return barge_needs_yards(row) ? 0.0 : offer; }

// The functions are matched to the fields of trade_rules by position, so their order matters.
constexpr trade_rules barge_rules{barge_offer, barge_sell_limit, add_to_barge, barge_price,
                                  barge_stock, counted,          first_offer};

std::string price_text(int row, const dock_terms& terms) {
  return price_column(barge_needs_yards(row), barge_price(row, terms), terms);
}

std::string counted_text(long value) {
  char text[16];
  return format_count(value, text, sizeof text);
}

std::string row_values(int row, const dock_visit& visit) {
  const ship_record& s = ship();
  if (!barge_needs_yards(row)) {
    const bool own = visit.terms.kind == dock_kind::own_colony;
    // The Available column shows what the colony's stock offers, without regard to the ship's
    // credits or the barge's free space; barge_offer() applies those limits when buying.
    const double offer = stock_offer(game().colony, barge_stock(row), own);
    return printed("%9ld  %9.0f", barge_carried(row, s), offer);
  }
  if (!visit.terms.has_yards) return "   N/A        N/A";
  return printed("%6ld  Unlimited", barge_carried(row, s));
}

// The figures are those of the ship with its barge coupled, recomputed before every key.
void show_values(const dock_visit& visit, shown_values& shown) {
  // This changes the ship record itself and must come before the figures are read, or the summary
  // would show values from before the last trade.
  recompute_performance(ship(), true);
  const ship_record& s = ship();
  for (int row = 0; row < barge_row_count; ++row) {
    // The two starting columns line the numbers up: six digits from column 43 and nine from column
    // 40 both end at column 48.
    const int column = barge_needs_yards(row) ? 43 : 40;
    shown.show(row, column, first_trade_row + row, row_values(row, visit));
  }
  char credits[16];
  // Warp and acceleration are kept in hundredths, so a max_warp of 800 is shown as 8.0.
  shown.show(warp_slot, 32, summary_row, printed("%4.1f", s.max_warp * 0.01));
  shown.show(acceleration_slot, 32, summary_row + 1, printed("%4.1f", s.acceleration * 0.01));
  shown.show(turn_slot, 31, summary_row + 2, printed("%5d", s.max_turn));
  shown.show(shield_slot, 31, summary_row + 3, printed("%5ld", s.fore_shield_level / 100L));
  shown.show(crew_slot, 60, summary_row,
             counted_text(s.barge_crew_quarters * long{mercenaries_per_quarter}));
  shown.show(fighter_slot, 60, summary_row + 1,
             counted_text(s.barge_fighter_bays * long{fighters_per_bay}));
  shown.show(credits_slot, 60, summary_row + 2, format_amount(s.credits, credits, sizeof credits));
}

void trade_on_barge_row(const dock_visit& visit, int row, bool selling) {
  // Quarters and bays need yards for selling as well as buying, so this check comes before the
  // choice between them.
  if (refused_without_yards(visit, barge_needs_yards(row))) return;
  if (selling) {
    sell_row(visit, barge_rules, row);
  } else {
    buy_row(visit, barge_rules, row);
  }
}

constexpr trade_screen barge_screen{
    "Buy  Sell  Assault Barge Items       Current  Available  Cost per Unit",
    barge_row_count,
    barge_item_name,
    price_text,
    summary,
    4,
    show_values,
    trade_on_barge_row};

void offer_installation(const dock_visit& visit) {
  const double price =
      visit.terms.kind == dock_kind::own_colony ? barge_price_at_own_colony : barge_price_elsewhere;
  door_printf("%sTo install the necessary equipment for an Assualt Barge and to buy the base\r\n",
              colour_code(7));
  door_printf("platform will cost %0.0f credits.\r\n\r\n", price);
  // Written as a negated comparison so that a balance that is NaN counts as too little.
  if (!(ship().credits >= price)) {
    door_printf("You do not have enough credits to pay for this.");
    return;
  }
  door_printf("Do you want to pay for this (%sY/N%s)? %s", colour_code(15), colour_code(7),
              colour_code(15));
  if (get_key_from("YN", true) != 'Y') {
    door_printf("\r\n\r\n%sOK, returning to Dry Dock...", colour_code(7));
    return;
  }
  // Checked after the wait for an answer and before any change, so a visit that ended meanwhile
  // costs nothing and installs nothing.
  if (!visit_goes_on(visit)) return;
  door_printf("\r\n\r\nOK, the Assault Barge installation is complete.");
  // Payment and barge are both changed in memory before the single store, so the saved roster
  // doesn't get one without the other.
  ship().credits -= price;
  install_barge_on(ship(), static_cast<std::int16_t>(visit.colony));
  store_roster();
}

}  // namespace

void install_barge(const dock_visit& visit) {
  clear_screen();
  move_cursor(0, 0);
  update_colony(visit.colony, false);
  const bool imperial = visit.terms.kind == dock_kind::imperial_world;
  // The yards are measured after update_colony() has run. An imperial world skips the test;
  // elsewhere a hull limit of 24 is refused and 25 is enough.
  if (!imperial && yard_hull_limit(game().colony.ship_yards) < smallest_barge_yard) {
    char text[96];
    std::snprintf(text, sizeof text, "%sThis colony is not large enough to build an Assault Barge.",
                  colour_code(15));
    print_centered(text, 10);
  } else {
    offer_installation(visit);
    // When the visit has ended there is no pause for a key.
    if (*visit.over) return;
  }
  door_printf("\r\n%s", colour_code(7));
  press_any_key("", "");
}

void barge_items(const dock_visit& visit) { run_trade_screen(visit, barge_screen); }
