#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/config.h"
#include "door/door.h"

namespace {

// A text field must still end inside its own width.
void check_terminated(const char* field, std::size_t size) {
  if (std::memchr(field, '\0', size) == nullptr) __builtin_trap();
}

void check(const game_settings& s, const DoorSetup& setup) {
  check_terminated(s.error_log, sizeof s.error_log);
  check_terminated(s.xy_positions_file, sizeof s.xy_positions_file);
  check_terminated(s.sysop3_name, sizeof s.sysop3_name);
  check_terminated(s.sysop_password, sizeof s.sysop_password);
  check_terminated(setup.error_log_name, sizeof setup.error_log_name);
  check_terminated(setup.time_file_name, sizeof setup.time_file_name);
  if (s.max_players < 5 || s.max_players > 100) __builtin_trap();
  if (s.max_messages < 25 || s.max_messages > 500) __builtin_trap();
  if (s.max_msg_lines < 10 || s.max_msg_lines > 100) __builtin_trap();
  if (s.computer_enemies < 1 || s.computer_enemies > 15) __builtin_trap();
  if (s.update_threshold < 5 || s.update_threshold > 15) __builtin_trap();
}

}  // namespace

// Input: lines of "KEY\tvalue"; each goes to the handler as the reader would hand it over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game_settings applied;
  DoorSetup setup{};
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) {
      const std::string key = line.substr(0, tab);
      const std::string value = line.substr(tab + 1);
      apply_config_line(applied, &setup, key.c_str(), value.c_str());
      check(applied, setup);
    }
    start = end + 1;
  }
  return 0;
}
