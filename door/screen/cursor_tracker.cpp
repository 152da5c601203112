/*
 * Works out where the cursor stands on a screen of 80 columns and 24 rows from the bytes sent to
 * it. A small parser separates drawn characters from escape sequences, and its state lives between
 * calls, so a sequence may arrive in pieces. Drawn characters go to advance() and finished
 * sequences to apply_sequence(). Positions count from 0 and are held inside the screen, with row
 * 23 standing for any scrolling.
 */
#include "door/screen/cursor_tracker.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr int last_column = 79;
constexpr int last_row = 23;
}  // namespace

// An omitted parameter and an explicit 0 are treated alike, so ESC[H and ESC[0;0H both reach the
// top left corner.
int cursor_tracker::parameter(int index, int fallback) const {
  if (index >= param_count_ || params_[index] == 0) return fallback;
  return params_[index];
}

int cursor_tracker::next_row() const { return std::min(last_row, row_ + 1); }

void cursor_tracker::apply_sequence(char final) {
  // Moving the cursor ends the wait for a wrap; colours and erasing leave it.
  if (std::strchr("HfABCDu", final) != nullptr || (final == 'J' && parameter(0, 0) == 2)) {
    wrap_pending_ = false;
  }
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(parameter(0, 1) - 1, 0, last_row);
      column_ = std::clamp(parameter(1, 1) - 1, 0, last_column);
      break;
    case 'A':
      row_ = std::max(0, row_ - parameter(0, 1));
      break;
    case 'B':
      row_ = std::min(last_row, row_ + parameter(0, 1));
      break;
    case 'C':
      column_ = std::min(last_column, column_ + parameter(0, 1));
      break;
    case 'D':
      column_ = std::max(0, column_ - parameter(0, 1));
      break;
    case 'J':
      // BBS terminals home the cursor when the screen is cleared.
      if (parameter(0, 0) == 2) row_ = column_ = 0;
      break;
    case 's':
      saved_column_ = column_;
      saved_row_ = row_;
      break;
    case 'u':
      column_ = saved_column_;
      row_ = saved_row_;
      break;
    default:
      break;
  }
}

void cursor_tracker::feed(unsigned char c) {
  switch (state_) {
    case parse::escape:
      if (c == '[') {
        state_ = parse::sequence;
        param_count_ = 0;
        std::fill(std::begin(params_), std::end(params_), 0);
      } else {
        // Only ESC [ opens a sequence; after any other byte, that byte is swallowed without moving
        // the cursor.
        state_ = parse::text;
      }
      return;
    case parse::sequence:
      if (c >= '0' && c <= '9') {
        if (param_count_ == 0) param_count_ = 1;
        int& p = params_[param_count_ - 1];
        // The cap keeps a long run of digits from overflowing the int.
        p = std::min(p * 10 + (c - '0'), 9999);
      } else if (c == ';') {
        // A leading semicolon counts as an empty first parameter: ESC[;5H leaves the row at its
        // default and sets column 4.
        if (param_count_ == 0) param_count_ = 1;
        if (param_count_ < 4) ++param_count_;
      } else if (c >= 0x40 && c <= 0x7e) {
        apply_sequence(static_cast<char>(c));
        state_ = parse::text;
      }
      return;
    case parse::text:
      break;
  }
  if (c == 27) {
    state_ = parse::escape;
    return;
  }
  // Returning here leaves a pending wrap in force, as these bytes neither draw nor move.
  if (c == 7 || c == 0) return;
  if (advances(c)) {
    advance(1);
    return;
  }
  wrap_pending_ = false;
  if (c == '\r') {
    column_ = 0;
  } else if (c == '\n') {
    row_ = next_row();
  } else {
    column_ = std::max(0, column_ - 1);
  }
}

bool cursor_tracker::advances(unsigned char c) {
  return c != 27 && c != 7 && c != 0 && c != '\r' && c != '\n' && c != 8;
}

void cursor_tracker::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t run = 0;
    // Plain characters are counted and moved over in one step; a run may start only outside a
    // sequence, where the same bytes would be parameters.
    if (state_ == parse::text) {
      while (run < bytes.size() && advances(static_cast<unsigned char>(bytes[run]))) ++run;
    }
    if (run == 0) {
      feed(static_cast<unsigned char>(bytes.front()));
      bytes.remove_prefix(1);
      continue;
    }
    advance(run);
    bytes.remove_prefix(run);
  }
}

// count characters drawn one after the other, as feed() moves for each.
void cursor_tracker::advance(std::size_t count) {
  while (count > 0) {
    if (wrap_pending_) {
      wrap_pending_ = false;
      column_ = 0;
      row_ = next_row();
    }
    // From column 0, 200 characters take 79 moves and one that fills the row, twice over, and the
    // last 40 end at column 40, two rows down.
    const std::size_t moves = std::min(count, static_cast<std::size_t>(last_column - column_));
    column_ += static_cast<int>(moves);
    count -= moves;
    if (count > 0) {
      // This one fills the last column.
      wrap_pending_ = true;
      --count;
    }
  }
}
