#include "door/sysop/chat_area.h"

#include <cstring>

#include "door/input/key_codes.h"
#include "door/screen/output.h"

namespace {

// Below the ninth line the last lines move up and typing goes on in this one.
constexpr int line_after_scroll = 5;
constexpr int lines_kept = 5;

}  // namespace

void chat_area::place_cursor() const { move_cursor(column, top_row + line); }

void chat_area::draw() const {
  for (int row = 0; row < rows; ++row) {
    move_cursor(0, top_row + row);
    clear_to_eol();
    door_printf("%s", lines[row]);
  }
  place_cursor();
}

void chat_area::clear() {
  std::memset(lines, 0, sizeof lines);
  for (int row = 0; row < rows; ++row) {
    move_cursor(0, top_row + row);
    clear_to_eol();
  }
  column = 0;
  line = 0;
  place_cursor();
}

void chat_area::next_line(const char* carried) {
  char word[width + 1];
  std::strncpy(word, carried, width);
  word[width] = '\0';
  if (++line >= rows) {
    for (int k = 0; k < lines_kept; ++k) {
      std::memcpy(lines[k], lines[rows - lines_kept + k], sizeof lines[k]);
    }
    for (int k = lines_kept; k < rows; ++k) lines[k][0] = '\0';
    draw();
    line = line_after_scroll;
  }
  std::memcpy(lines[line], word, sizeof word);
  column = static_cast<int>(std::strlen(word));
  move_cursor(0, top_row + line);
  door_printf("%s", word);
}

void chat_area::put_character(char c) {
  door_putc(c);
  // column is below width here, so the terminator lands at index 80 at most, the spare byte of the
  // row.
  lines[line][column++] = c;
  lines[line][column] = '\0';
  // A line wraps as soon as its 80th character is in. With the last blank at 74, the five
  // characters from 75 on are cleared here and carried, leaving column at 5. A word filling the
  // whole line is not moved.
  if (column < width) return;
  char* blank = std::strrchr(lines[line], ' ');
  if (c == ' ' || blank == nullptr) {
    next_line("");
    return;
  }
  // The unfinished word moves whole to the next line.
  const int word_start = static_cast<int>(blank - lines[line]) + 1;
  move_cursor(word_start, top_row + line);
  clear_to_eol();
  char word[width + 1];
  std::strcpy(word, lines[line] + word_start);
  lines[line][word_start] = '\0';
  next_line(word);
}

void chat_area::type(int key) {
  place_cursor();
  if (key == key_backspace) {
    if (column == 0) return;
    erase_chars(1);
    lines[line][--column] = '\0';
  } else if (is_enter(key)) {
    next_line("");
  } else if (key == key_ctrl('L')) {
    clear();
  } else if (key == key_tab) {
    do {
      put_character(' ');
    } while (column % 4 != 0);
  } else if (key >= 32 && key <= 127) {
    put_character(static_cast<char>(key));
  }
}
