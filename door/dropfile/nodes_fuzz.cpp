#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfile/ports.h"

// The first two bytes choose the node; the rest is NODES.BBS.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int node = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  int port = -1;
  if (parse_nodes_file(bytes, node, port) == 0 && (port < 0 || port > 9)) __builtin_trap();
  return 0;
}
