#include "colonies/colony_report.h"

#include "core/vocabulary.h"
#include "door/door.h"

void send_colony_report(int owner_slot, const std::vector<std::string>& lines) {
  clear_message_text();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    set_message_line(static_cast<int>(i), lines[i].c_str());
  }
  message_header header;
  header.to = static_cast<std::int16_t>(owner_slot);
  header.to_kind = kind_captain;
  header.from = 0;
  header.from_kind = kind_hyperwave_channels;
  header.special = message_plain;
  write_message(false, header);
}
