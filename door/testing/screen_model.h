/*
 * Rebuilds the visible screen by running each byte through a small state machine. Plain text goes
 * into a grid of cells at the cursor, while escape sequences collect numeric parameters until a
 * final byte applies them. The state lives between calls to feed, so a sequence may be split over
 * several of them.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// For tests: what an 80 x 24 VT100-like terminal shows after the bytes the door sent, with
// cursor placement, clearing and line wrap; colours are read past.
class screen_model {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 24;

  screen_model() { clear(); }

  void feed(std::string_view bytes) {
    for (const char c : bytes) feed_byte(static_cast<unsigned char>(c));
  }

  // The row's text with trailing blanks cut.
  std::string row_text(int row) const {
    std::string text(cells_[row], columns);
    // On a blank row the search gives npos, which plus one wraps to 0, so the text is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string text() const {
    std::string all;
    for (int row = 0; row < rows; ++row) all += row_text(row) + "\n";
    return all;
  }
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  int bells() const { return bells_; }

 private:
  void clear() {
    for (auto& row : cells_) std::fill(std::begin(row), std::end(row), ' ');
  }

  void line_feed() {
    if (row_ < rows - 1) {
      ++row_;
      return;
    }
    // On the bottom row the cursor stays and the rows move up one, losing the top row.
    std::copy(&cells_[1][0], &cells_[0][0] + rows * columns, &cells_[0][0]);
    std::fill(std::begin(cells_[rows - 1]), std::end(cells_[rows - 1]), ' ');
  }

  void put(char c) {
    // The wrap waits for the next printable character, so filling the last column of the bottom
    // row does not scroll by itself.
    if (wrap_pending_) {
      column_ = 0;
      line_feed();
      wrap_pending_ = false;
    }
    cells_[row_][column_] = c;
    if (column_ < columns - 1) {
      ++column_;
    } else {
      wrap_pending_ = true;
    }
  }

  int parameter(int index, int fallback) const {
    return index < count_ && params_[index] != 0 ? params_[index] : fallback;
  }

  void apply(char final) {
    wrap_pending_ = false;
    switch (final) {
      case 'H':
      case 'f':
        // Parameters count from 1 and the grid from 0: "12;5" gives row 11, column 4, and none at
        // all gives the top left corner.
        row_ = std::clamp(parameter(0, 1) - 1, 0, rows - 1);
        column_ = std::clamp(parameter(1, 1) - 1, 0, columns - 1);
        break;
      case 'J':
        if (parameter(0, 0) == 2) clear();
        break;
      case 'K':
        std::fill(&cells_[row_][column_], &cells_[row_][columns], ' ');
        break;
      default:
        break;
    }
  }

  void feed_byte(unsigned char c) {
    if (state_ == state::escape) {
      state_ = c == '[' ? state::sequence : state::text;
      count_ = 0;
      std::fill(std::begin(params_), std::end(params_), 0);
      return;
    }
    if (state_ == state::sequence) {
      if (c >= '0' && c <= '9') {
        if (count_ == 0) count_ = 1;
        // The cap keeps a long run of digits from overflowing.
        params_[count_ - 1] = std::min(params_[count_ - 1] * 10 + (c - '0'), 9999);
      } else if (c == ';') {
        count_ = std::min(count_ + 1, 4);
        // A leading semicolon leaves the first parameter empty, so ";5" means the default row and
        // column 5.
        if (count_ == 1) count_ = 2;
      } else if (c >= 0x40) {
        apply(static_cast<char>(c));
        state_ = state::text;
      }
      return;
    }
    switch (c) {
      case 27:
        state_ = state::escape;
        break;
      case '\r':
        column_ = 0;
        wrap_pending_ = false;
        break;
      case '\n':
        line_feed();
        wrap_pending_ = false;
        break;
      case 8:
        column_ = std::max(0, column_ - 1);
        wrap_pending_ = false;
        break;
      case 7:
        ++bells_;
        break;
      default:
        if (c >= ' ') put(static_cast<char>(c));
        break;
    }
  }

  char cells_[rows][columns];
  int column_ = 0;
  int row_ = 0;
  bool wrap_pending_ = false;
  int bells_ = 0;
  enum class state { text, escape, sequence } state_ = state::text;
  int params_[4] = {};
  int count_ = 0;
};
