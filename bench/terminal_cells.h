/*
 * Replays a byte stream into a grid of coloured cells. Each byte goes through a three-state
 * machine (plain text, after ESC, inside an ESC [ sequence) whose state outlasts a feed call, so a
 * sequence may be split between two calls. Printed bytes take the pen's current attributes, and
 * the cursor is kept inside the grid, which neither wraps nor scrolls.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// What an 80 x 24 ANSI terminal shows after a stream of bytes, cell by cell with the colour
// each was written in: enough of a terminal to replay the flight display's output.
struct terminal_cell {
  unsigned char glyph = ' ';
  std::uint8_t colour = 7;  // ANSI colour 0-7
  bool bold = false;
  bool blink = false;
  bool operator==(const terminal_cell&) const = default;
};

class terminal_cells {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 24;
  using grid = std::array<std::array<terminal_cell, columns>, rows>;

  void feed(std::string_view bytes) {
    for (const char c : bytes) feed_byte(static_cast<unsigned char>(c));
  }
  const grid& cells() const { return cells_; }

 private:
  void feed_byte(unsigned char c) {
    if (state_ == 1) {
      // A byte other than [ after ESC is swallowed and ends the sequence.
      state_ = c == '[' ? 2 : 0;
      count_ = 0;
      params_.fill(0);
      return;
    }
    if (state_ == 2) {
      sequence_byte(c);
      return;
    }
    if (c == 27) {
      state_ = 1;
    } else if (c == '\r') {
      column_ = 0;
    } else if (c == '\n') {
      row_ = row_ < rows - 1 ? row_ + 1 : row_;
    } else if (c == '\b') {
      column_ = column_ > 0 ? column_ - 1 : 0;
    } else if (c >= ' ') {
      cells_[row_][column_] = {c, pen_.colour, pen_.bold, pen_.blink};
      column_ = column_ < columns - 1 ? column_ + 1 : column_;
    }
  }

  void sequence_byte(unsigned char c) {
    if (c >= '0' && c <= '9') {
      params_[count_] = params_[count_] * 10 + (c - '0');
      return;
    }
    if (c == ';') {
      // Stops at 7, the last index of params_, however many parameters arrive.
      count_ = count_ < 7 ? count_ + 1 : count_;
      return;
    }
    state_ = 0;
    if (c == 'H') {
      // Parameters count from 1 and cells from 0: ESC[17;20H gives row 16, column 19, and a
      // missing parameter (0) clamps to 0.
      row_ = clamp(params_[0] - 1, rows);
      column_ = clamp(params_[1] - 1, columns);
    } else if (c == 'J') {
      for (auto& row : cells_) row.fill(terminal_cell{});
    } else if (c == 'K') {
      for (int col = column_; col < columns; ++col) cells_[row_][col] = terminal_cell{};
    } else if (c == 'm') {
      // A bare ESC[m still runs once with code 0, which resets the pen.
      for (int i = 0; i <= count_; ++i) attribute(params_[i]);
    }
  }

  void attribute(int code) {
    if (code == 0) pen_ = terminal_cell{};
    if (code == 1) pen_.bold = true;
    if (code == 5) pen_.blink = true;
    if (code >= 30 && code <= 37) pen_.colour = static_cast<std::uint8_t>(code - 30);
  }

  static int clamp(int value, int size) { return value < 0 ? 0 : value >= size ? size - 1 : value; }

  grid cells_{};
  terminal_cell pen_{};
  int row_ = 0;
  int column_ = 0;
  int state_ = 0;
  int count_ = 0;
  std::array<int, 8> params_{};
};
