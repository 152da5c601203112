/*
 * Feeds arbitrary bytes to parse_ports_file and traps when an accepted table holds a defined entry
 * whose interrupt, method, flow or share exceeds its upper limit.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfile/ports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  port_table table{};
  if (parse_ports_file(bytes, table) != 0) return 0;
  for (const port_entry& entry : table) {
    if (entry.defined == 0) continue;
    if (entry.irq > 7 || entry.method > 2 || entry.flow > 3 || entry.share > 1) __builtin_trap();
  }
  return 0;
}
