/*
 * Describes the Ship Yards to the general trade screen, which calls back through yards_screen for
 * names, prices, values and trades. The values are taken from the ship in game().roster and the
 * colony in game().colony each time they are shown, so a finished trade appears on the next pass.
 * Component rows and summary figures share one shown_values, each under its own slot number.
 */
#include "drydock/ship_yards.h"

#include "core/format.h"
#include "core/game_state.h"
#include "drydock/trade_screen.h"
#include "drydock/yard_rows.h"
#include "drydock/yard_trades.h"

namespace {

// The rule takes the row right after the components: with 13 rows from row 4 it stands on 17 and
// the summary starts on 18.
constexpr int summary_row = first_trade_row + yard_row_count + 1;
constexpr const char* summary[] = {
    " Volume Occupied:           Fuel Cap.:         Shield Cap. :       MW   Credits",
    " Max Warp Factor:           Crew Cap.:         Fighter Cap.:",
    " Acceleration   :           Max Turn :",
};

// Slots of shown_values: one per row, then the summary figures.
enum summary_slot : int {
  // Rows use their own number, 0 to 12, as slot, so the summary has to start at yard_row_count to
  // stay clear of them.
  volume_slot = yard_row_count,
  warp_slot,
  acceleration_slot,
  fuel_slot,
  crew_slot,
  turn_slot,
  shield_slot,
  fighter_slot,
  credits_slot
};

const char* name_of(int row) { return component(row).name; }

std::string price_text(int row, const dock_terms& terms) {
  // The cost of a hull depends on how many the ship already has, so no fixed unit price fits the
  // column.
  if (row == hulls_row && terms.has_yards) return "Special";
  return price_column(needs_yards(row), unit_price(row, terms), terms);
}

std::string row_values(int row, const dock_visit& visit) {
  const ship_record& s = game().roster.ship;
  const stock_item stock = component(row).stock;
  if (stock != stock_item::none) {
    // This is the colony's whole offer, not yet cut down to the ship's room or credits as
    // buy_offer does.
    const double offer =
        stock_offer(game().colony, stock, visit.terms.kind == dock_kind::own_colony);
    const char* format =
        row == mercenaries_row || row == fighters_row ? "%9ld  %9.0f" : "%6ld  %9.0f";
    return printed(format, carried(row, s), offer);
  }
  if (!visit.terms.has_yards) return "   N/A        N/A";
  // The figure is the total the yard fits, not what is left to buy: at a limit of 90, a ship
  // carrying 50 still sees 90.
  const int limit = yard_limit(row, visit.terms);
  if (limit < 0) return printed("%6ld  Unlimited", carried(row, s));
  return printed("%6ld     %6d", carried(row, s), limit);
}

// The wide format prints its count in 9 places and the other in 6, so starting at 40 or 43 ends
// both counts before column 49.
int value_column(int row) { return row == mercenaries_row || row == fighters_row ? 40 : 43; }

std::string counted_text(long value) {
  char text[16];
  return format_count(value, text, sizeof text);
}

void show_summary(shown_values& shown) {
  const ship_record& s = game().roster.ship;
  char credits[16];
  shown.show(volume_slot, 18, summary_row, printed("%7.3f", volume_occupied(s)));
  shown.show(warp_slot, 19, summary_row + 1, printed("%4.1f", s.max_warp * 0.01));
  shown.show(acceleration_slot, 19, summary_row + 2, printed("%4.1f", s.acceleration * 0.01));
  // dry_dock fills 250000 per tank, and this shows a hundredth of that: 3 tanks give 7500.
  shown.show(fuel_slot, 39, summary_row, printed("%5ld", s.fuel_tanks * 2500L));
  shown.show(crew_slot, 39, summary_row + 1,
             counted_text(s.crew_quarters * long{mercenaries_per_quarter}));
  shown.show(turn_slot, 39, summary_row + 2, printed("%5d", s.max_turn));
  // Whole divisions drop the fractions: 45550 of shield power over 10 hulls gives 4555, then 45. A
  // ship without hulls shows 0 instead of dividing by zero.
  const long shield_cap = s.hulls > 0 ? s.shield_power / s.hulls / 100 : 0;
  shown.show(shield_slot, 61, summary_row, printed("%5ld", shield_cap));
  shown.show(fighter_slot, 61, summary_row + 1,
             counted_text(s.fighter_bays * long{fighters_per_bay}));
  shown.show(credits_slot, 73, summary_row + 1, format_amount(s.credits, credits, sizeof credits));
}

void show_values(const dock_visit& visit, shown_values& shown) {
  for (int row = 0; row < yard_row_count; ++row) {
    shown.show(row, value_column(row), first_trade_row + row, row_values(row, visit));
  }
  show_summary(shown);
}

// The entries are matched by position, so their order must follow the fields of trade_screen, and
// the 3 must equal the number of lines in summary.
constexpr trade_screen yards_screen{
    "Buy  Sell  Ship Yards Item           Current  Available  Cost per Unit",
    yard_row_count,
    name_of,
    price_text,
    summary,
    3,
    show_values,
    trade_on_row};

}  // namespace

void ship_yards(const dock_visit& visit) { run_trade_screen(visit, yards_screen); }
