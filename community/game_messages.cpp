/*
 * Writes the game's own messages between Captains by filling the shared message text and a header.
 * send_team_offer words the offer and hands it to send_captain_message; it takes the names from
 * the index and team tables in memory, which must be loaded beforehand.
 */
#include "community/game_messages.h"

#include <cstdio>

#include "core/game_state.h"
#include "door/door.h"

void send_captain_message(std::int16_t to, std::int16_t from, std::int16_t type,
                          const char* first_line, const char* second_line) {
  // The text is shared, so lines of an earlier message could otherwise remain beside the new ones.
  clear_message_text();
  set_message_line(0, first_line);
  if (second_line != nullptr) set_message_line(1, second_line);
  message_header header;
  header.to = to;
  header.from = from;
  header.to_kind = kind_captain;
  header.from_kind = kind_captain;
  header.special = type;
  write_message(false, header);
}

void send_team_offer(std::int16_t to, std::int16_t leader) {
  const game_state& g = game();
  const std::int16_t team = g.index[static_cast<std::size_t>(leader)].team;
  // A leader who is on no team has nothing to offer, and no message is sent.
  if (team < 0 || team >= team_count) return;
  char first[80];
  char second[80];
  std::snprintf(first, sizeof first, "The team leader of %s,",
                g.teams[static_cast<std::size_t>(team)].name);
  std::snprintf(second, sizeof second, "Captain %s, offers you a position on the team.",
                g.index[static_cast<std::size_t>(leader)].captain_name);
  // The leader goes in as the sender because an accepted offer is traced back to its team through
  // header.from.
  send_captain_message(to, leader, message_team_offer, first, second);
}
