/*
 * Each trade runs in two steps: a count is asked against the limit as it stands, then the callback
 * given to trade_with_colony works the limit out again and trades the smaller of the two. The
 * typed count is thus an upper bound, not a promise. Ship and colony change inside that callback,
 * with a sale passing negated amounts through the same add and settle_with_colony calls as a
 * purchase.
 */
#include "drydock/trades.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "colonies/number_prompts.h"
#include "core/game_state.h"
#include "door/door.h"
#include "drydock/dock_screen.h"

namespace {

constexpr double longest_count = 2147483647.0;

ship_record& ship() { return game().roster.ship; }

// A whole count from 0 to most (whole units only), asked on the message line.
long ask_whole(const char* message, double most, double first, bool as_count) {
  // The ceiling keeps the 32-bit casts below in range, and rounding down turns a limit of 12.7
  // into 12.
  const double top = std::clamp(std::floor(most), 0.0, longest_count);
  const double start = std::clamp(std::floor(first), 0.0, top);
  if (as_count) {
    return ask_count(message, 0, static_cast<std::int32_t>(top), static_cast<std::int32_t>(start),
                     "%d", message_row, 15, 14);
  }
  const double answer = ask_amount(message, 0.0, top, start, "%0.0f", message_row, 15, 14);
  return static_cast<long>(std::clamp(std::floor(answer), 0.0, top));
}

}  // namespace

void buy_row(const dock_visit& visit, const trade_rules& rules, int row) {
  const double offer = rules.offer(row, ship(), game().colony, visit.terms);
  const long count =
      ask_whole("Buy how many", offer, rules.first_offer(row, offer), rules.counted(row));
  if (count <= 0) return;
  trade_with_colony(visit, [&](colony_record& colony) {
    const double now =
        std::min(static_cast<double>(count), rules.offer(row, ship(), colony, visit.terms));
    // Nothing has been changed yet at this point, so an offer that has dropped to 0 leaves ship
    // and colony as they were.
    if (now <= 0.0) return false;
    const double cost = now * rules.price(row, visit.terms);
    ship().credits -= cost;
    rules.add(row, ship(), static_cast<std::int32_t>(now));
    settle_with_colony(colony, rules.stock(row), now, cost);
    return true;
  });
}

void sell_row(const dock_visit& visit, const trade_rules& rules, int row) {
  // The ship gets a quarter of the price at this dock: 312.50 for a unit priced at 1250.
  const double back = 0.25 * rules.price(row, visit.terms);
  char message[96];
  std::snprintf(message, sizeof message, "Buy back price is %s%0.2f credits%s.  Sell how many",
                colour_code(15), back, colour_code(14));
  const long count = ask_whole(message, rules.sell_limit(row, ship()), 0.0, rules.counted(row));
  if (count <= 0) return;
  trade_with_colony(visit, [&](colony_record& colony) {
    const double now = std::min(static_cast<double>(count), rules.sell_limit(row, ship()));
    if (now <= 0.0) return false;
    ship().credits += now * back;
    rules.add(row, ship(), -static_cast<std::int32_t>(now));
    settle_with_colony(colony, rules.stock(row), -now, -now * back);
    return true;
  });
}
