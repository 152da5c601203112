#pragma once

// Follows the caller's cursor from the bytes sent, since no screen may be there to ask.
class cursor_tracker {
 public:
  void feed(unsigned char c);
  int column() const { return column_; }
  int row() const { return row_; }

 private:
  void apply_sequence(char final);
  int parameter(int index, int fallback) const;

  int column_ = 0;
  int row_ = 0;
  int saved_column_ = 0;
  int saved_row_ = 0;
  enum class parse { text, escape, sequence } state_ = parse::text;
  int params_[4] = {};
  int param_count_ = 0;
};
