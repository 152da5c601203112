#pragma once

#include <array>
#include <cstdio>
#include <string>

// What the Ship Yards and the Assault Barge screens share: the message line, the rule under
// the column heads, the values shown and the Buy/Sell cursor.

inline constexpr int message_row = 22;

void clear_message_line();
// The message line cleared and the text shown on it in colour 15.
void show_message(const char* text);
// The column heads' rule, with double lines when a graphics mode is on.
std::string column_rule();
// The heading of a dock screen: the dock's line centred on row 0, the column heads at column
// 5 of row 2 and the rule under them, in the screen's value colour afterwards.
void draw_heading(const char* top_line, const char* heads);

// Values as last drawn, so that each is sent again only when it changes.
class shown_values {
 public:
  static constexpr int most = 64;
  void forget();
  // Draws text at the column and row in colour 6 unless it is what slot last showed there.
  void show(int slot, int column, int row, const std::string& text);

 private:
  std::array<std::string, most> last_;
  std::array<bool, most> drawn_ = {};
};

template <typename... Args>
std::string printed(const char* format, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

enum class cursor_action { none, redraw, leave, act };

// The cursor over rows first to last and the Buy (column 5) and Sell (column 10) columns.
class trade_cursor {
 public:
  trade_cursor(int first, int last) : first_(first), last_(last), row_(first) {}
  int row() const { return row_; }
  bool selling() const { return selling_; }
  cursor_action handle(int key);
  // Redraws the cursor when it moved since it was last drawn (always after forget()).
  void draw();
  void forget() { drawn_row_ = -1; }

 private:
  int first_;
  int last_;
  int row_;
  bool selling_ = false;
  int drawn_row_ = -1;
  bool drawn_selling_ = false;
};
