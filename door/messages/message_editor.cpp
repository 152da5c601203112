/*
 * Edits a caller's flat character buffer in place through a scrolling window of 80-byte lines. A
 * loop repaints what the last key made stale, places the terminal cursor, reads a key and acts on
 * it. The cursor is kept as a window top, a row in the window and a column, and the buffer offset
 * is worked out from these three. Typing echoes straight to the terminal, while scrolling and line
 * shifts raise flags that the next pass of the loop redraws.
 */
#include "door/messages/message_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "door/input/key_codes.h"
#include "door/input/keys.h"
#include "door/input/menus.h"
#include "door/input/prompts.h"
#include "door/screen/output.h"
#include "door/screen/text_window.h"

namespace {

constexpr int width = 80;
constexpr int last_column = width - 1;
constexpr int tab_width = 4;

class text_editor {
 public:
  // Copies neither the text nor the layout, so both must stay alive until run() returns.
  text_editor(char* text, std::size_t size, const editor_layout& layout)
      : text_(text), size_(size), layout_(layout) {}

  bool run() {
    for (;;) {
      redraw();
      place_cursor();
      const int key = get_key();
      // Ctrl-A undoes nothing: the buffer already holds what was typed, so the caller has to drop
      // it when false comes back.
      if (key == key_ctrl('A')) return false;
      if (key == key_ctrl('Z')) return true;
      act(key);
    }
  }

 private:
  int half() const { return layout_.height / 2; }
  int line() const { return top_ + row_; }
  int screen_row() const { return layout_.first_row + row_; }
  std::size_t start_of(int line_number) const {
    return static_cast<std::size_t>(line_number) * width;
  }
  std::size_t position() const { return start_of(line()) + static_cast<std::size_t>(column_); }
  bool line_inside(int line_number) const { return start_of(line_number) < size_; }

  void act(int key) {
    switch (key) {
      case key_ctrl('F'):
        column_ = column_ == 0 ? last_column : column_ - 1;
        break;
      case key_ctrl('G'):
        column_ = column_ == last_column ? 0 : column_ + 1;
        break;
      case key_ctrl('T'):
        line_up();
        break;
      case key_enter:
        column_ = 0;
        line_down();
        break;
      case key_ctrl('V'):
        line_down();
        break;
      case key_ctrl('Y'):
        set_top(std::max(0, top_ - layout_.height));
        break;
      case key_ctrl('B'):
        if (line_inside(top_ + layout_.height)) set_top(top_ + layout_.height);
        break;
      case key_ctrl('U'):
        to_start();
        break;
      case key_ctrl('N'):
        to_end();
        break;
      case key_backspace:
      case key_delete:
        rub_out();
        break;
      case key_tab:
        // Types at least one blank, so a tab at column 4 goes on to 8, and one at column 79 wraps
        // to 0. A refused blank leaves the column unchanged, so without the break the loop might
        // never end.
        do {
          if (!type(' ')) break;
        } while (column_ % tab_width != 0);
        break;
      case key_ctrl('O'):
      case key_ctrl('K'):
        shift_lines(key == key_ctrl('O'));
        break;
      case key_ctrl('L'):
        redraw_all_ = true;
        break;
      case key_escape:
        ask_exit();
        break;
      default:
        if (key >= ' ' && key < key_delete) type(static_cast<char>(key));
        break;
    }
  }

  void redraw() {
    if (redraw_all_) {
      clear_screen();
      move_cursor(0, 0);
      draw_heading();
      redraw_help_ = redraw_window_ = true;
    }
    if (redraw_help_) draw_help();
    if (redraw_window_) draw_window();
    redraw_all_ = redraw_help_ = redraw_window_ = false;
  }

  void draw_heading() const {
    if (layout_.title == nullptr) {
      door_printf("%sTo  : %s%s\r\n", colour_code(layout_.text_colour),
                  colour_code(layout_.notice_colour), layout_.to_name);
      door_printf("%sFrom: %s%s\r\n%s", colour_code(layout_.text_colour),
                  colour_code(layout_.notice_colour), layout_.from_name,
                  colour_code(layout_.frame_colour));
      move_cursor(0, 2);
      draw_rule(false);
    } else {
      char title[128];
      std::snprintf(title, sizeof title, "%s%s", colour_code(layout_.frame_colour), layout_.title);
      print_centered(title, 0);
      move_cursor(0, 1);
      draw_rule(true);
    }
    // Both layouts end their window on row 19 (17 rows from 3, or 18 from 2), just above this
    // rule.
    move_cursor(0, 20);
    draw_rule(true);
  }

  void draw_help() const {
    for (int r = 21; r <= 23; ++r) {
      move_cursor(0, r);
      clear_to_eol();
    }
    move_cursor(3, 21);
    door_printf("%s[^F] Cursor Left  [^G] Cursor Right  [^T] Cursor Up      [^V] Cursor Down",
                colour_code(layout_.frame_colour));
    move_cursor(3, 22);
    door_printf("[^U] Top Page     [^N] Bottom Page   [^Y] Page Up        [^B] Page Down");
    move_cursor(3, 23);
    // Leaves the text colour set, so that characters echoed afterwards get it even when the window
    // is not redrawn.
    door_printf("[^O] Insert Line  [^K] Delete Line   [^A] Exit, No Save  [^Z] Exit, Save%s",
                colour_code(layout_.text_colour));
  }

  void draw_window() const {
    for (int r = 0; r < layout_.height; ++r) {
      move_cursor(0, layout_.first_row + r);
      clear_to_eol();
    }
    move_cursor(0, layout_.first_row);
    door_printf("%s", colour_code(layout_.text_colour));
    show_text_lines(text_, size_, top_, layout_.height, layout_.end_marker, layout_.text_colour);
  }

  void place_cursor() const {
    int column = 0;
    int row = 0;
    get_cursor_pos(&column, &row);
    if (column != column_ || row != screen_row()) move_cursor(column_, screen_row());
  }

  void set_top(int top) {
    if (top != top_) redraw_window_ = true;
    top_ = top;
  }

  void line_up() {
    if (row_ > 0) {
      --row_;
      return;
    }
    // From the top row the window moves back by half its height while row_ stays 0, so the cursor
    // jumps several lines at once: top 18 becomes 9.
    set_top(std::max(0, top_ - half()));
  }

  // True when the window scrolled; it does not scroll past the end of the text.
  bool line_down() {
    if (row_ + 1 < layout_.height) {
      ++row_;
      return false;
    }
    if (!line_inside(top_ + half())) return false;
    set_top(top_ + half());
    row_ = half() + layout_.height % 2;
    return true;
  }

  void to_start() {
    set_top(0);
    row_ = 0;
    column_ = 0;
  }

  void to_end() {
    std::size_t end = size_;
    while (end > 0 && (text_[end - 1] == ' ' || text_[end - 1] == '\0')) --end;
    if (end <= 1) {
      to_start();
      return;
    }
    set_top(static_cast<int>(end / width));
    row_ = 0;
    column_ = static_cast<int>(end % width);
  }

  void rub_out() {
    // At column 0 this goes to column 79 of the same row, not to the line above. The byte there is
    // blanked and nothing is pulled left.
    column_ = column_ == 0 ? last_column : column_ - 1;
    if (position() >= size_) return;
    text_[position()] = ' ';
    move_cursor(column_, screen_row());
    door_putc(' ');
  }

  // The bytes from start to the end of the buffer, as far as they go.
  std::size_t span_from(std::size_t start) const { return start < size_ ? size_ - start : 0; }

  // Ctrl-O opens a blank line at the cursor (the buffer's last line is lost), Ctrl-K takes the
  // cursor line out (a blank line comes in at the end).
  void shift_lines(bool insert) {
    const std::size_t start = start_of(line());
    if (!line_inside(line())) {
      door_printf("\a");
      return;
    }
    const std::size_t moved = span_from(start + width);
    const std::size_t blanked = size_ - start - moved;
    if (insert) {
      std::memmove(text_ + start + width, text_ + start, moved);
      std::memset(text_ + start, ' ', blanked);
    } else {
      std::memmove(text_ + start, text_ + start + width, moved);
      std::memset(text_ + start + moved, ' ', blanked);
    }
    column_ = 0;
    redraw_window_ = true;
  }

  void ask_exit() {
    move_cursor(0, 23);
    clear_to_eol();
    move_cursor(0, 21);
    clear_to_eol();
    // The prompt takes the row between the two just cleared. When it returns, editing goes on and
    // the help bar is painted over it.
    confirm_exit(22);
    redraw_help_ = true;
    set_exit_prompt_shown(false);
  }

  bool type(char c) {
    if (position() >= size_) {
      door_printf("\a");
      return false;
    }
    text_[position()] = c;
    door_putc(c);
    if (column_ == last_column) {
      wrap();
    } else {
      ++column_;
    }
    return true;
  }

  // After a character in the last column the line's last word goes on to the next line.
  void wrap() {
    const std::size_t start = start_of(line());
    const char* line_text = text_ + start;
    // Searches back from column 79. A blank at column 70 gives a word of 9 bytes; a blank just
    // typed at column 79 gives 0, and a line with no blank ends at -1, and in both of these cases
    // nothing is carried.
    int blank = last_column;
    while (blank >= 0 && line_text[blank] != ' ') --blank;
    const int word = last_column - blank;
    // The word must also fit into the buffer; otherwise it stays and the cursor goes on without
    // it.
    const bool moves =
        blank >= 0 && word > 0 && start + width + static_cast<std::size_t>(word) <= size_;
    column_ = 0;
    if (moves) {
      // Overwrites the start of the next line and does not push its text along.
      std::memcpy(text_ + start + width, line_text + blank + 1, static_cast<std::size_t>(word));
      std::memset(text_ + start + blank + 1, ' ', static_cast<std::size_t>(word));
      move_cursor(width - word, screen_row());
      clear_to_eol();
      column_ = word;
    }
    // Also with nothing moved: the terminal holds its cursor in the last column until the
    // next character arrives, so it has to be brought to the new row.
    if (!line_down()) {
      move_cursor(0, screen_row());
      // After a scroll the pending window redraw shows the word, so it is printed here only when
      // the window stood still.
      if (moves) door_printf("%.*s", word, text_ + start + width);
    }
  }

  char* text_;
  std::size_t size_;
  const editor_layout& layout_;
  int column_ = 0;
  int top_ = 0;
  int row_ = 0;
  bool redraw_all_ = true;
  bool redraw_help_ = false;
  bool redraw_window_ = false;
};

}  // namespace

editor_layout message_layout(const MessageBase& base, const message_header& header) {
  editor_layout layout;
  if (base.addressee_name != nullptr) {
    base.addressee_name(header.to, header.to_kind, layout.to_name, sizeof layout.to_name);
    base.addressee_name(header.from, header.from_kind, layout.from_name, sizeof layout.from_name);
  }
  layout.frame_colour = base.frame_colour;
  layout.notice_colour = base.notice_colour;
  layout.text_colour = base.text_colour;
  return layout;
}

editor_layout bulletin_layout(const char* title, int frame_colour, int text_colour) {
  editor_layout layout;
  layout.first_row = 2;
  layout.height = 18;
  layout.end_marker = "END OF BULLETIN";
  layout.title = title;
  layout.frame_colour = frame_colour;
  layout.text_colour = text_colour;
  return layout;
}

bool edit_text(char* text, std::size_t size, const editor_layout& layout) {
  text_editor editor(text, size, layout);
  return editor.run();
}
