#pragma once

#include <cstdint>

// One entry of the message index, which is also the header of a message.
struct message_header {
  std::uint32_t number = 0;
  std::int16_t to = 0;  // addressee id, a player slot or a team number by to_kind
  std::int16_t from = 0;
  std::uint32_t sent = 0;
  std::uint32_t read = 0;  // 0 while unread
  std::int16_t to_kind = 0;
  std::int16_t from_kind = 0;
  std::int16_t special = 0;  // 0 for an ordinary message
  std::uint16_t slot = 0;    // text slot + 1; 0 marks an unused entry
};
