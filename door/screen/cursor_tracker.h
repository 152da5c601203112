#pragma once

#include <cstddef>
#include <string_view>

// Follows the caller's cursor from the bytes sent, since no screen may be there to ask.
class cursor_tracker {
 public:
  void feed(unsigned char c);
  void feed(std::string_view bytes);
  // Where the next character will appear.
  int column() const { return wrap_pending_ ? 0 : column_; }
  int row() const { return wrap_pending_ ? next_row() : row_; }

 private:
  // Whether a character in text moves the cursor on as a drawn character does.
  static bool advances(unsigned char c);
  void advance(std::size_t count);
  void apply_sequence(char final);
  int parameter(int index, int fallback) const;
  int next_row() const;

  int column_ = 0;
  int row_ = 0;
  int saved_column_ = 0;
  int saved_row_ = 0;
  // A character filled the last column: the terminal keeps its cursor there until the next
  // character, so a carriage return, line feed or backspace still acts on that row.
  bool wrap_pending_ = false;
  enum class parse { text, escape, sequence } state_ = parse::text;
  int params_[4] = {};
  int param_count_ = 0;
};
