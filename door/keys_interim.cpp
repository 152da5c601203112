// Interim key input for the local console until the full key layer lands.
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "clock.h"
#include "console_internal.h"
#include "keys.h"
#include "menus.h"
#include "output.h"

// Waits in slices of one second and goes round until a byte has been read, so it does not return
// without a key.
int get_key() {
  for (;;) {
    pollfd fds[1] = {{console_fd(), POLLIN, 0}};
    if (door_clock().wait(fds, 1, 1000) > 0) {
      unsigned char c = 0;
      // Drops the high bit, so byte 200 arrives as 72, the letter H.
      if (::read(console_fd(), &c, 1) == 1) return c & 127;
      // Without a console descriptor no read can succeed; this wait keeps the loop from spinning.
      if (console_fd() < 0) door_clock().wait(nullptr, 0, 1000);
    }
  }
}

int to_upper(int c) { return std::toupper(c); }
int to_lower(int c) { return std::tolower(c); }

// buffer must hold max_length + 1 bytes. Enter on an empty line takes the default text, or is
// ignored when there is none.
void input_line(char* buffer, int max_length, bool echo, const char* default_text,
                bool capitalise) {
  int i = 0;
  for (;;) {
    const int key = get_key();
    if (key == 8 && i > 0) {
      if (echo) erase_chars(1);
      --i;
    } else if (key == 13 || key == 10) {
      if (i == 0 && default_text[0] != '\0') {
        std::strncpy(buffer, default_text, static_cast<std::size_t>(max_length) + 1);
        buffer[max_length] = '\0';
        if (echo) door_printf("%s\r\n", buffer);
        return;
      }
      if (i > 0) {
        if (echo) door_putc(key);
        break;
      }
    } else if (key >= 32 && key <= 126 && i < max_length) {
      int c = key;
      // A letter at the start or after a blank becomes a capital and others small: "new YORK" is
      // stored as "New York".
      if (capitalise) c = (i == 0 || buffer[i - 1] == ' ') ? to_upper(c) : to_lower(c);
      if (echo) door_putc(c);
      buffer[i++] = static_cast<char>(c);
    }
  }
  // The loop walks left from the terminator over trailing blanks, so "ab " ends as "ab".
  buffer[i] = '\0';
  while (i > 0 && (buffer[i] == '\0' || buffer[i] == ' ')) buffer[i--] = '\0';
}

int get_key_from(const char* allowed, bool echo) {
  for (;;) {
    const int key = to_upper(get_key());
    // The key is already in upper case here, so small letters in allowed would not match.
    if (allowed[0] == '\0' || std::strchr(allowed, key) != nullptr) {
      if (echo) door_printf("%c\r\n", key);
      return key;
    }
  }
}

int door_delay(int seconds) {
  door_clock().wait(nullptr, 0, static_cast<std::int64_t>(seconds) * 1000);
  return 0;
}

int press_any_key(const char* prompt, const char* allowed) {
  print_centered(prompt[0] != '\0' ? prompt : "Press any key to continue...", 23);
  return get_key_from(allowed, false);
}
