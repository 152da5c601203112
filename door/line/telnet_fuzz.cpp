#include <cstddef>
#include <cstdint>
#include <string>

#include "door/line/telnet.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// Every answer is one whole command: IAC, WILL/WONT/DO/DONT, an option.
void check_replies(const std::string& replies) {
  require(replies.size() % 3 == 0);
  for (std::size_t i = 0; i < replies.size(); i += 3) {
    require(static_cast<std::uint8_t>(replies[i]) == telnet_codec::iac);
    const auto verb = static_cast<std::uint8_t>(replies[i + 1]);
    require(verb >= 251 && verb <= 254);
  }
}

}  // namespace

// Whatever the caller sends, the door passes on bytes as they are or drops them, and answers
// each command it takes in with at most one whole command of its own, so no caller can make it
// send more than it was sent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  telnet_codec door(true);
  std::string replies;
  std::size_t delivered = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const int value = door.receive(data[i], replies);
    require(value >= -1 && value <= 255);
    if (value >= 0) ++delivered;
  }
  require(delivered <= size);
  require(replies.size() <= size);
  check_replies(replies);
  return 0;
}
