#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A DOOR.SYS of 31 lines, as a BBS writes it for a caller: COM1 on line 1, the snoop on line 6,
// the sysop there to be paged (8), the caller's name (10), security level 100 (15) and the
// seconds left (18); the lines the door does not read hold 0.
inline std::string door_sys_text(const std::string& name, std::int64_t seconds_left = 3600,
                                 bool snoop = true) {
  std::vector<std::string> lines(31, "0");
  lines[0] = "COM1:";
  lines[5] = snoop ? "Y" : "N";
  lines[7] = "Y";
  lines[9] = name;
  lines[14] = "100";
  lines[17] = std::to_string(seconds_left);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
