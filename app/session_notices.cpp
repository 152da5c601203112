/*
 * Counts messages from the last-read number on for three audiences and prints a centred line for
 * each count above zero. The screen is cleared even when there is nothing to tell, but the key is
 * asked for only after a notice was shown.
 */
#include "app/session_notices.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

struct notice {
  int row;
  const char* one;
  const char* many;
};

// Prints the notice for count messages; false when there are none.
bool show_notice(const notice& n, int count) {
  if (count == 0) return false;
  char line[80];
  if (count == 1) {
    std::snprintf(line, sizeof line, "%s", n.one);
  } else {
    // The many text must hold exactly one %u, while the one text is printed as it stands.
    std::snprintf(line, sizeof line, n.many, static_cast<unsigned>(count));
  }
  print_centered(line, n.row);
  return true;
}

}  // namespace

void show_new_message_notices() {
  const game_state& g = game();
  const auto last_read = static_cast<std::uint32_t>(g.roster.last_message_read);
  const std::int16_t team = g.index[static_cast<std::size_t>(g.current_slot)].team;
  clear_screen();
  move_cursor(0, 0);
  bool shown = show_notice(
      {5, "You have 1 new message waiting for you.", "You have %u new messages waiting for you."},
      count_messages(last_read, g.current_slot, kind_captain));
  // show_notice stands left of || so that it runs even when an earlier notice was shown; the other
  // way round it would be skipped.
  shown = show_notice({7, "There is 1 new message to ALL present.",
                       "There are %u new messages to ALL present."},
                      count_messages(last_read, -1, kind_all)) ||
          shown;
  if (team != no_team) {
    shown = show_notice({9, "There is 1 new message to your team present.",
                         "There are %u new messages to your team present."},
                        count_messages(last_read, team, kind_team)) ||
            shown;
  }
  if (shown) press_any_key("", "");
}
