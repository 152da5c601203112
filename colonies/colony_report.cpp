#include "colonies/colony_report.h"

#include "door/door.h"

namespace {

constexpr std::int16_t to_captain = 0;
constexpr std::int16_t from_hyperwave_channels = 3;

}  // namespace

void send_colony_report(int owner_slot, const std::vector<std::string>& lines) {
  clear_message_text();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    set_message_line(static_cast<int>(i), lines[i].c_str());
  }
  message_header header;
  header.to = static_cast<std::int16_t>(owner_slot);
  header.to_kind = to_captain;
  header.from = 0;
  header.from_kind = from_hyperwave_channels;
  header.special = 0;
  write_message(false, header);
}
