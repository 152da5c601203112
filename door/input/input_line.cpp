#include "door/input/input_line.h"

#include <cstring>

#include "door/input/key_codes.h"
#include "door/input/keys.h"
#include "door/screen/output.h"

namespace {

// Drops trailing blanks from the line ended at i; the first character always stays.
void trim_trailing_blanks(char* buffer, int i) {
  while (i > 0 && (buffer[i] == '\0' || buffer[i] == ' ')) buffer[i--] = '\0';
}

// Printable ASCII, and the upper half of the IBM PC set that a caller's UTF-8 text gives.
bool is_text_key(int key) { return (key >= ' ' && key <= '~') || (key >= 128 && key <= 255); }

// A word starts at the beginning of the line or after a blank.
int capitalised(const char* buffer, int i, int c) {
  return i == 0 || buffer[i - 1] == ' ' ? to_upper(c) : to_lower(c);
}

}  // namespace

void input_line(char* buffer, int max_length, bool echo, const char* default_text,
                bool capitalise) {
  const int max = max_length > 0 ? max_length : 0;
  int i = 0;
  for (;;) {
    const int key = get_key();
    if (key == key_backspace && i > 0) {
      if (echo) erase_chars(1);
      --i;
    } else if (is_enter(key) && i > 0) {
      if (echo) door_putc(key);
      buffer[i] = '\0';
      break;
    } else if (is_enter(key) && default_text != nullptr && *default_text != '\0') {
      const std::size_t length = strnlen(default_text, static_cast<std::size_t>(max));
      std::memcpy(buffer, default_text, length);
      buffer[length] = '\0';
      if (echo) door_printf("%s\r\n", buffer);
      break;
    } else if (is_text_key(key) && i < max) {
      const int c = capitalise ? capitalised(buffer, i, key) : key;
      if (echo) door_putc(c);
      buffer[i++] = static_cast<char>(c);
    }
  }
  trim_trailing_blanks(buffer, i);
}
