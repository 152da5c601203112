/*
 * Separates Telnet commands from data one byte at a time, so a command may be split between reads
 * at any point. receive is a state machine whose state_ and verb_ carry over from call to call.
 * When an option byte completes a command, answer compares it with the two option sets, updates
 * them and appends at most one three-byte reply.
 */
#include "door/line/telnet.h"

namespace {

constexpr std::uint8_t cmd_se = 240;
constexpr std::uint8_t cmd_sb = 250;
constexpr std::uint8_t cmd_will = 251;
constexpr std::uint8_t cmd_wont = 252;
constexpr std::uint8_t cmd_do = 253;
constexpr std::uint8_t cmd_dont = 254;
constexpr std::uint8_t opt_binary = 0;
constexpr std::uint8_t opt_echo = 1;
constexpr std::uint8_t opt_sga = 3;

bool door_performs(std::uint8_t option) {
  return option == opt_binary || option == opt_echo || option == opt_sga;
}
bool caller_may_perform(std::uint8_t option) { return option == opt_binary || option == opt_sga; }

void reply(std::string& replies, std::uint8_t verb, std::uint8_t option) {
  replies += static_cast<char>(telnet_codec::iac);
  replies += static_cast<char>(verb);
  replies += static_cast<char>(option);
}

}  // namespace

telnet_codec::telnet_codec(bool negotiated) {
  // With empty sets the caller's first DO ECHO is answered WILL ECHO; with the sets filled below,
  // the same command counts as agreement and gets no reply.
  if (!negotiated) return;
  we_do_.set(opt_binary).set(opt_echo).set(opt_sga);
  they_do_.set(opt_binary);
}

std::string_view telnet_codec::start_request() {
  static constexpr char request[] = {
      '\xff', '\xfb', '\x01', '\xff', '\xfb', '\x03',
      '\xff', '\xfb', '\x00', '\xff', '\xfd', '\x00',
  };
  // The length is passed along because the request contains zero bytes, which would end a C string
  // early.
  return {request, sizeof request};
}

// Answers only changes of state, so two ends never loop on the same option.
void telnet_codec::answer(std::uint8_t verb, std::uint8_t option, std::string& replies) {
  switch (verb) {
    case cmd_do:
      // A refusal is not recorded, so each repeated request for such an option is refused again.
      if (!door_performs(option)) return reply(replies, cmd_wont, option);
      if (!we_do_[option]) reply(replies, cmd_will, option);
      we_do_.set(option);
      return;
    case cmd_dont:
      if (we_do_[option]) reply(replies, cmd_wont, option);
      we_do_.reset(option);
      return;
    case cmd_will:
      if (!caller_may_perform(option)) return reply(replies, cmd_dont, option);
      if (!they_do_[option]) reply(replies, cmd_do, option);
      they_do_.set(option);
      return;
    default:
      if (they_do_[option]) reply(replies, cmd_dont, option);
      they_do_.reset(option);
      return;
  }
}

int telnet_codec::receive(std::uint8_t byte, std::string& replies) {
  switch (state_) {
    case state::cr:
      // Set before the fallthrough so that a byte other than NUL or LF is handled as ordinary
      // data: a second CR is delivered too, and an IAC still opens a command.
      state_ = state::data;
      if (byte == '\0' || byte == '\n') return -1;
      [[fallthrough]];
    case state::data:
      if (byte == iac) {
        state_ = state::command;
        return -1;
      }
      if (byte == '\r') state_ = state::cr;
      return byte;
    case state::command:
      state_ = state::data;
      if (byte == iac) return iac;
      if (byte == cmd_sb) state_ = state::subnegotiation;
      // IAC has already returned above, so verb_ lies between 251 and 254 and the default case in
      // answer can only be WONT.
      if (byte >= cmd_will) {
        verb_ = byte;
        state_ = state::option;
      }
      return -1;
    case state::option:
      state_ = state::data;
      answer(verb_, byte, replies);
      return -1;
    case state::subnegotiation:
      if (byte == iac) state_ = state::sub_command;
      return -1;
    case state::sub_command:
      // Only SE ends the block. In ff ff ff f0 the first pair returns to subnegotiation and the
      // second pair ends it.
      state_ = byte == cmd_se ? state::data : state::subnegotiation;
      return -1;
  }
  return -1;
}
