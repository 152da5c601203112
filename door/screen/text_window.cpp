/*
 * Shows a stretch of a text stored as fixed 80-byte records without line breaks, so line n starts
 * at byte n * 80.
 */
#include "door/screen/text_window.h"

#include <cstring>

#include "door/files/file_utils.h"
#include "door/screen/output.h"

namespace {

constexpr std::size_t width = 80;
constexpr int end_marker_colour = 4;

// A line of blanks still counts as a line and shows as an empty row; only a leading NUL or the
// buffer's end stops the text.
bool begins_line(const char* text, std::size_t size, std::size_t start) {
  return start < size && text[start] != '\0';
}

void show_line(const char* text, std::size_t size, std::size_t start) {
  std::size_t length = 0;
  while (length < width && start + length < size && text[start + length] != '\0') ++length;
  while (length > 0 && text[start + length - 1] == ' ') --length;
  // The text came from a file another caller's node wrote.
  char line[width + 1];
  std::memcpy(line, text + start, length);
  line[length] = '\0';
  door_printf("%s\r\n", printable_copy(line, line, sizeof line));
}

}  // namespace

// first must not be negative, since it becomes an unsigned index.
bool show_text_lines(const char* text, std::size_t size, int first, int count,
                     const char* end_marker, int text_colour) {
  auto line = static_cast<std::size_t>(first);
  for (int shown = 0; shown < count; ++shown, ++line) {
    if (!begins_line(text, size, line * width)) {
      door_printf("%s%s%s", colour_code(end_marker_colour), end_marker, colour_code(text_colour));
      return false;
    }
    show_line(text, size, line * width);
  }
  return begins_line(text, size, line * width);
}
