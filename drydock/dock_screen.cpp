/*
 * Draws the parts the dock trade screens have in common and sends only what has changed.
 * trade_cursor::handle() just updates the position and reports what the caller should do, and
 * draw() later brings the screen into line. After the screen is cleared, both the values and the
 * cursor need forget(), or they would take their old output as still visible.
 */
#include "drydock/dock_screen.h"

#include <algorithm>

#include "door/door.h"

namespace {

constexpr int buy_column = 5;
constexpr int sell_column = 10;
constexpr const char* plain_rule =
    "     ---  ----  ------------------------  -------  ---------  -------------";

int column_of(bool selling) { return selling ? sell_column : buy_column; }

}  // namespace

void clear_message_line() {
  door_printf("%s", colour_code(15));
  move_cursor(0, message_row);
  clear_to_eol();
  move_cursor(0, message_row);
}

void show_message(const char* text) {
  clear_message_line();
  door_printf("%s", text);
}

std::string column_rule() {
  std::string rule = plain_rule;
  // Only the dashes are replaced, so the rule keeps its blanks and its width.
  if (graphics_mode() != 0) std::replace(rule.begin(), rule.end(), '-', static_cast<char>(205));
  return rule;
}

void draw_heading(const char* top_line, const char* heads) {
  clear_screen();
  door_printf("%s", colour_code(15));
  print_centered(top_line, 0);
  move_cursor(5, 2);
  door_printf("%s%s\r\n%s\r\n%s", colour_code(14), heads, column_rule().c_str(), colour_code(6));
}

void shown_values::forget() { drawn_.fill(false); }

void shown_values::show(int slot, int column, int row, const std::string& text) {
  const auto at = static_cast<std::size_t>(slot);
  // The flag is needed besides the text, because an empty string would match a slot that was never
  // drawn. Slots must lie from 0 to 63.
  if (drawn_[at] && last_[at] == text) return;
  move_cursor(column, row);
  // Nothing is erased first, so callers pad their text to cover a longer earlier value.
  door_printf("%s%s", colour_code(6), text.c_str());
  last_[at] = text;
  drawn_[at] = true;
}

cursor_action trade_cursor::handle(int key) {
  switch (key) {
    case '8':
      row_ = row_ == first_ ? last_ : row_ - 1;
      return cursor_action::none;
    case '2':
      row_ = row_ == last_ ? first_ : row_ + 1;
      return cursor_action::none;
    case '7':
      row_ = first_;
      return cursor_action::none;
    case '1':
      row_ = last_;
      return cursor_action::none;
    case '4':
    case '6':
      // The bell sounds when the cursor is already in the column asked for.
      if (selling_ == (key == '6')) door_putc('\a');
      selling_ = key == '6';
      return cursor_action::none;
    case key_ctrl('L'):
      return cursor_action::redraw;
    case key_escape:
      return cursor_action::leave;
    case '\r':
    case '\n':
    case ' ':
      return cursor_action::act;
    default:
      return cursor_action::none;
  }
}

void trade_cursor::draw() {
  if (drawn_row_ == row_ && drawn_selling_ == selling_) return;
  // After forget() the row is -1 and there is no old marker to blank out.
  if (drawn_row_ >= 0) {
    move_cursor(column_of(drawn_selling_), drawn_row_);
    door_printf("%s[ ]", colour_code(6));
  }
  move_cursor(column_of(selling_), row_);
  door_printf("%s<->", colour_code(15));
  drawn_row_ = row_;
  drawn_selling_ = selling_;
}
