/*
 * Prints the paged list of computer ships under a centred title and waits for a key. It keeps the
 * order of the table it is given and changes nothing in it.
 */
#include "community/space_lanes.h"

#include <cstdio>

#include "core/ship_class.h"
#include "door/door.h"

namespace {

constexpr std::int16_t first_skree_number = 900;

}  // namespace

void space_lanes(std::span<const lane_ship> ships) {
  clear_screen();
  move_cursor(0, 0);
  char title[64];
  std::snprintf(title, sizeof title, "%sS p a c e   L a n e s%s", colour_code(11), colour_code(9));
  print_centered(title, 0);
  paged_print("\r\n", 7, true);
  paged_print("\r\n", 7, false);
  for (const lane_ship& ship : ships) {
    if (!ship.in_space) continue;
    char line[64];
    // The owner number alone decides the name: 899 is Imperial, 900 is Skree.
    std::snprintf(line, sizeof line,
                  ship.owner >= first_skree_number ? "   Skree Ship %3d (%s)\r\n"
                                                   : "Imperial Ship %3d (%s)\r\n",
                  ship.owner, ship_class_name(ship.hulls));
    // A nonzero result ends the listing early, but the closing key wait still follows.
    if (paged_print(line, 7, false) != 0) break;
  }
  door_printf("\r\n%s", colour_code(7));
  press_any_key("", "");
}
