/*
 * Feeds arbitrary bytes straight to the line handler, with no file in between. The settings and
 * the set-up record carry over from line to line and are checked after each applied one, so a trap
 * points at the line that broke a rule.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config.h"
#include "core/config_fuzz_check.h"

// Input: lines of "KEY\tvalue"; each goes to the handler as the reader would hand it over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game_settings applied;
  DoorSetup setup{};
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    // A last line without a newline runs to the end of the input; start then lands past it and
    // ends the loop.
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    // Only the first tab splits: "A\tB\tC" gives key "A" and value "B\tC". A line without a tab is
    // skipped.
    if (tab != std::string::npos) {
      const std::string key = line.substr(0, tab);
      const std::string value = line.substr(tab + 1);
      apply_config_line(applied, &setup, key.c_str(), value.c_str());
      config_fuzz::check(applied, setup);
    }
    start = end + 1;
  }
  return 0;
}
