/*
 * Ties the shared message base to the game by filling game_base with limits, colours and handler
 * functions and then opening it. The handlers turn the numbers in a message header into names and
 * decide who may see or delete a message. They work on the index, teams and current slot as they
 * stand in memory and load nothing themselves, so callers must refresh those first.
 */
#include "community/message_setup.h"

#include <cstdio>

#include "community/message_center.h"
#include "core/game_state.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/star_date.h"
#include "door/door.h"

namespace {

MessageBase game_base;

// A slot outside the index counts as being on no team, so a header with an odd number never
// reaches the array.
std::int16_t team_of(std::int16_t slot) {
  if (slot < 0 || slot >= max_players_limit) return no_team;
  return game().index[static_cast<std::size_t>(slot)].team;
}

bool team_in_range(std::int16_t team) { return team >= 0 && team < team_count; }

// The leader is whoever stands in members[0]. The range test comes first because team_of may
// return no_team.
bool leads_team(std::int16_t slot) {
  const std::int16_t team = team_of(slot);
  return team_in_range(team) && game().teams[static_cast<std::size_t>(team)].members[0] == slot;
}

}  // namespace

void name_of(std::int16_t number, std::int16_t kind, char* text, std::size_t size) {
  const char* fixed = "";
  switch (kind) {
    case kind_captain:
      if (number < 0 || number >= max_players_limit) {
        fixed = "Captain";
        break;
      }
      std::snprintf(text, size, "Captain %s%s",
                    game().index[static_cast<std::size_t>(number)].captain_name,
                    leads_team(number) ? " (Team Leader)" : "");
      // Cleaned in place after formatting, so a control code in a stored name cannot reach the
      // screen: a team stored as "Red" plus a bell character shows as "Red? (Team)".
      printable_copy(text, text, size);
      return;
    case kind_all:
      fixed = "All";
      break;
    case kind_team:
      if (!team_in_range(number)) {
        fixed = "Team";
        break;
      }
      std::snprintf(text, size, "%s (Team)", game().teams[static_cast<std::size_t>(number)].name);
      printable_copy(text, text, size);
      return;
    case kind_hyperwave_channels:
      fixed = "Imperial Hyperwave Channels";
      break;
    case kind_bank:
      fixed = "First Interstellar Bank";
      break;
    default:
      break;
  }
  std::snprintf(text, size, "%s", fixed);
}

void format_time(std::uint32_t time, char* text, std::size_t size) {
  std::snprintf(text, size, "%s", stamped_star_date(time).c_str());
}

bool is_for_player(const message_header& header) {
  const std::int16_t player = game().current_slot;
  switch (header.to_kind) {
    case kind_captain:
      return header.to == player;
    case kind_all:
      return true;
    case kind_team:
      // The range test keeps a Captain without a team from matching a message whose addressee
      // happens to equal no_team.
      return header.to == team_of(player) && team_in_range(header.to);
    default:
      return false;
  }
}

// Captain mail is deleted by its addressee, a message to All only by its sender, and team mail by
// its sender or the leader, both only while on that team. If slot 1 leads team 3, a message from
// slot 2 to the team can be deleted by 1 and 2 but by no other member.
bool may_delete(const message_header& header) {
  const std::int16_t player = game().current_slot;
  const std::int16_t team = team_of(player);
  if (header.to_kind == kind_captain) return header.to == player;
  const bool sent_by_player = header.from_kind == kind_captain && header.from == player;
  if (header.to_kind == kind_all) return sent_by_player;
  if (header.to_kind == kind_team && team_in_range(team) && header.to == team) {
    return sent_by_player || leads_team(player);
  }
  return false;
}

void setup_message_base() {
  if (ensure_directory(message_directory) != 0) fatal_error("Could not create MESSAGES directory.");
  game_base = MessageBase{};
  game_base.stem = message_stem;
  game_base.max = static_cast<std::uint16_t>(settings().max_messages);
  // Room for the longest message, lines times width; the cast keeps 16 bits, so the product must
  // not exceed 65535.
  game_base.text_size = static_cast<std::uint16_t>(settings().max_msg_lines * message_line_width);
  game_base.addressee_name = name_of;
  game_base.time_text = format_time;
  game_base.may_see = is_for_player;
  game_base.may_delete = may_delete;
  game_base.special_action = after_read;
  game_base.compose = address_message;
  game_base.title = "M E S S A G E   V I E W E R";
  game_base.bright_colour = 15;
  game_base.frame_colour = 3;
  game_base.notice_colour = 14;
  game_base.text_colour = 7;
  message_base_init(game_base);
}
