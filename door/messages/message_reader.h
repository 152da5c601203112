#pragma once

#include <cstdint>

// The full-screen reader of the message base: pages through the messages the current player
// may see from the first visible one for first_number on, with reply, delete and a jump to a
// number. Replies go out with the player's id, from_kind and special type. Returns the number
// of the message shown when the player quit, or the base's next number when none was.
std::uint32_t read_messages(std::uint32_t first_number, int player_id, int from_kind, int special);
