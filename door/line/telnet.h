#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

// Telnet on a raw socket: commands are taken out of the caller's stream, and the door
// answers the few options it needs (binary both ways, it echoes, no go-aheads).
class telnet_codec {
 public:
  static constexpr std::uint8_t iac = 255;

  // With negotiated set, the door is taken to have sent start_request() already.
  explicit telnet_codec(bool negotiated);

  // What the door sends at the start: WILL ECHO, WILL SGA, WILL BINARY, DO BINARY.
  static std::string_view start_request();

  // One received byte: the data byte for the game, or -1 when it belonged to a command (a
  // CR followed by NUL or LF is one CR). Answers for the caller are appended to replies.
  int receive(std::uint8_t byte, std::string& replies);

 private:
  enum class state : unsigned char { data, command, option, subnegotiation, sub_command, cr };
  void answer(std::uint8_t verb, std::uint8_t option, std::string& replies);

  state state_ = state::data;
  std::uint8_t verb_ = 0;
  std::bitset<256> we_do_;    // options the door performs (WILL sent and not refused)
  std::bitset<256> they_do_;  // options the caller performs (DO sent and not refused)
};
