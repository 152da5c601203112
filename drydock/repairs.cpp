/*
 * Sells repairs for the ship's credits, with the same steps for the hull and for the two kinds of
 * slots. The damage is counted, the answer is limited to what the credits cover, and the colony is
 * read afresh before anything is charged. Only then do credits and damage change together, and the
 * player's record is stored. The colony's own record receives nothing from these payments.
 */
#include "drydock/repairs.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "drydock/design_rules.h"

namespace {

ship_record& ship() { return game().roster.ship; }

void report_nothing_to_do(const char* what) {
  char text[64];
  std::snprintf(text, sizeof text, "%sNo %s repairs are needed.", colour_code(15), what);
  print_centered(text, 10);
}

// As many of damage as the credits pay for at price each.
long affordable(long damage, double price) {
  // With 40 points damaged at 30 credits each and 1000 credits in hand, the full 1200 is too much,
  // so floor(33.3) gives 33. Credits that exactly meet the bill reach the division too and still
  // pay for everything. Negative credits give 0.
  const double credits = ship().credits;
  if (static_cast<double>(damage) * price < credits) return damage;
  const double most = std::floor(credits / price);
  return most > 0.0 ? static_cast<long>(most) : 0;
}

// Asks how many of damage to repair; -1 when the answer is out of range.
long ask_repairs(long damage, double price, int width) {
  const long most = affordable(damage, price);
  door_printf("You can afford to repair %s%ld%s.\r\n\r\n", colour_code(15), most, colour_code(3));
  door_printf("How many do you want to repair (%s0-%ld%s) [%sdefault = %ld%s]? %s", colour_code(15),
              most, colour_code(3), colour_code(15), most, colour_code(3), colour_code(15));
  char first[24];
  std::snprintf(first, sizeof first, "%ld", most);
  char answer[16] = {};
  input_line(answer, width, true, first, false);
  // An answer without digits reads as 0, which is in range: nothing is charged or repaired, but
  // the callers still go through their closing steps.
  const long n = std::strtol(answer, nullptr, 10);
  // Checking against most here is what lets the callers subtract the cost without testing the
  // credits again.
  if (n < 0 || n > most) {
    door_printf("\r\n\r\n%sYou can't afford that!", colour_code(15));
    return -1;
  }
  return n;
}

void finish() {
  door_printf("%s", colour_code(3));
  press_any_key("", "");
}

// The texts of one kind of slot repair.
struct slot_repair {
  const char* what;        // "torpedo tube"
  const char* short_name;  // "tube"
  const char* cost_unit;   // "torpedo tube damaged"
};

void repair_slots(const dock_visit& visit, std::span<std::int16_t> slots, const slot_repair& kind,
                  double price) {
  clear_screen();
  move_cursor(0, 0);
  long damaged = 0;
  // Only slots marked damaged count; slots not fitted and slots in working order are passed over.
  for (const std::int16_t code : slots) damaged += code == slot_damaged ? 1 : 0;
  if (damaged == 0) {
    report_nothing_to_do(kind.what);
    finish();
    return;
  }
  door_printf("%sRepairs cost %s%0.0f credits%s per %s.\r\n", colour_code(3), colour_code(15),
              price, colour_code(3), kind.cost_unit);
  door_printf("You have %s%ld%s %s%s which need%s repair.\r\n\r\n", colour_code(15), damaged,
              colour_code(3), kind.short_name, damaged == 1 ? "" : "s", damaged == 1 ? "s" : "");
  const long n = ask_repairs(damaged, price, 5);
  // The colony may change hands while the question waits for its answer, so this check comes after
  // it and before the charge. end_visit has then already shown its text and waited for a key,
  // hence the return without finish.
  if (n >= 0 && !visit_goes_on(visit)) return;
  if (n >= 0) {
    door_printf("\r\n\r\n%s%ld%s %s%s repaired.", colour_code(15), n, colour_code(3), kind.what,
                n == 1 ? "" : "s");
    ship().credits -= static_cast<double>(n) * price;
    long left = n;
    // Slots are mended from the front. With slots 1, 3 and 4 damaged and two repairs paid, 1 and 3
    // become 0, the mark of a fitted working slot, and 4 stays damaged.
    for (std::int16_t& code : slots) {
      if (left > 0 && code == slot_damaged) {
        code = 0;
        --left;
      }
    }
    store_roster();
  }
  finish();
}

}  // namespace

void repair_hull(const dock_visit& visit) {
  clear_screen();
  move_cursor(0, 0);
  // A sound hull has 100 points: 12 hulls with 1150 points left have 50 points of damage. The
  // widening to long comes before the multiplication.
  const long damage = static_cast<long>(ship().hulls) * 100 - ship().hull_points;
  if (damage <= 0) {
    report_nothing_to_do("hull");
    finish();
    return;
  }
  const double price = repair_prices_at(visit.terms.kind).hull_point;
  door_printf("%sRepairs cost %s%0.0f credits%s per point of hull damage.\r\n", colour_code(3),
              colour_code(15), price, colour_code(3));
  door_printf("You have %s%ld point%s%s of hull damage that need%s repair.\r\n\r\n",
              colour_code(15), damage, damage == 1 ? "" : "s", colour_code(3),
              damage == 1 ? "s" : "");
  const long n = ask_repairs(damage, price, 10);
  // As with the slots, nothing has been charged yet when the visit turns out to be over.
  if (n >= 0 && !visit_goes_on(visit)) return;
  if (n >= 0) {
    ship().credits -= static_cast<double>(n) * price;
    // n is at most the damage, so the points never rise above 100 per hull here.
    ship().hull_points += static_cast<std::int32_t>(n);
    door_printf("\r\n\r\n%s%ld points%s of hull damage were repaired.", colour_code(15), n,
                colour_code(3));
    store_roster();
  }
  finish();
}

void repair_tubes(const dock_visit& visit) {
  repair_slots(visit, ship().torpedo_tubes, {"torpedo tube", "tube", "torpedo tube damaged"},
               repair_prices_at(visit.terms.kind).tube);
}

void repair_launchers(const dock_visit& visit) {
  repair_slots(visit, ship().missile_launchers,
               {"missile launcher", "launcher", "missile launcher damaged"},
               repair_prices_at(visit.terms.kind).launcher);
}
