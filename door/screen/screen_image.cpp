/*
 * Keeps the picture an ANSI terminal would show for the bytes fed to it, and can write a stream
 * that paints that picture again. feed() is a parser with three states, kept between calls, so a
 * sequence may be split over two feeds. Text goes into cells_ with the colours of look_, while
 * controls and sequences move the cursor, erase or change look_. redraw() only reads that state,
 * and gives back cells, colours, cursor place and whether the cursor is hidden.
 */
#include "door/screen/screen_image.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned char escape = 27;
constexpr int tab_width = 8;
// Keeps value * 10 + digit at 99999 or less, so a long run of digits cannot overflow an int.
constexpr int most_parameter = 9999;

}  // namespace

void screen_image::feed(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Where char is signed, bytes from 128 up would be negative and be taken for controls.
    const auto c = static_cast<unsigned char>(bytes[i]);
    switch (state_) {
      case parse::text:
        if (c == escape) {
          state_ = parse::escape;
        } else if (c < 32 || c == 127) {
          put_control(c);
        } else {
          put_text(c);
        }
        break;
      case parse::escape:
        // Set before the byte is looked at, so an escape followed by an unhandled byte is
        // swallowed and text goes on.
        state_ = parse::text;
        if (c == '[') {
          state_ = parse::sequence;
          private_sequence_ = false;
          params_.fill(0);
          param_count_ = 0;
        } else if (c == '7') {
          saved_row_ = row_;
          saved_column_ = column_;
          saved_look_ = look_;
        } else if (c == '8') {
          row_ = saved_row_;
          column_ = saved_column_;
          look_ = saved_look_;
          wrap_pending_ = false;
        }
        break;
      case parse::sequence:
        take_sequence_byte(c);
        break;
    }
  }
}

void screen_image::take_sequence_byte(unsigned char c) {
  if (c >= '0' && c <= '9') {
    if (param_count_ == 0) param_count_ = 1;
    int& value = params_[static_cast<std::size_t>(param_count_ - 1)];
    value = std::min(value * 10 + (c - '0'), most_parameter);
  } else if (c == ';') {
    // An empty first parameter still counts: ;5H gives 0 and 5, so row 1 by default and column 5.
    if (param_count_ == 0) param_count_ = 1;
    if (param_count_ < static_cast<int>(params_.size())) ++param_count_;
  } else if (c == '?') {
    private_sequence_ = true;
  } else if (c >= 0x40 && c <= 0x7e) {
    state_ = parse::text;
    apply_sequence(c);
  } else if (c == escape) {
    state_ = parse::escape;
  }
}

// A parameter of 0 counts as left out, so \x1b[0;0H goes home just as \x1b[H does.
int screen_image::parameter(int index, int fallback) const {
  return index < param_count_ && params_[static_cast<std::size_t>(index)] != 0
             ? params_[static_cast<std::size_t>(index)]
             : fallback;
}

void screen_image::apply_sequence(unsigned char final) {
  if (private_sequence_) {
    if (parameter(0, 0) == 25 && (final == 'h' || final == 'l')) cursor_hidden_ = final == 'l';
    return;
  }
  if (final == 'm') {
    apply_colours();
    return;
  }
  // Colours have returned before this, so a colour change after a full line leaves the wrap
  // pending; a move or an erase drops it.
  wrap_pending_ = false;
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(parameter(0, 1) - 1, 0, rows - 1);
      column_ = std::clamp(parameter(1, 1) - 1, 0, columns - 1);
      break;
    case 'A':
      row_ = std::max(row_ - parameter(0, 1), 0);
      break;
    case 'B':
      row_ = std::min(row_ + parameter(0, 1), rows - 1);
      break;
    case 'C':
      column_ = std::min(column_ + parameter(0, 1), columns - 1);
      break;
    case 'D':
      column_ = std::max(column_ - parameter(0, 1), 0);
      break;
    case 'J':
      if (parameter(0, 0) == 0) erase(row_, column_, rows - 1, columns - 1);
      if (parameter(0, 0) == 1) erase(0, 0, row_, column_);
      if (parameter(0, 0) == 2) erase(0, 0, rows - 1, columns - 1);
      break;
    case 'K':
      if (parameter(0, 0) == 0) erase(row_, column_, row_, columns - 1);
      if (parameter(0, 0) == 1) erase(row_, 0, row_, column_);
      if (parameter(0, 0) == 2) erase(row_, 0, row_, columns - 1);
      break;
    case 's':
      saved_row_ = row_;
      saved_column_ = column_;
      break;
    case 'u':
      row_ = saved_row_;
      column_ = saved_column_;
      break;
    default:
      break;
  }
}

void screen_image::apply_colours() {
  if (param_count_ == 0) {
    look_ = {};
    return;
  }
  // Reads params_ directly, since here 0 is a code and not a missing value: 0;1;33 resets, sets
  // bold, then sets foreground 3.
  for (int i = 0; i < param_count_; ++i) {
    const int code = params_[static_cast<std::size_t>(i)];
    if (code == 0) {
      look_ = {};
    } else if (code == 1) {
      look_.bold = true;
    } else if (code == 5) {
      look_.blink = true;
    } else if (code == 7) {
      look_.reverse = true;
    } else if (code == 22) {
      look_.bold = false;
    } else if (code == 25) {
      look_.blink = false;
    } else if (code == 27) {
      look_.reverse = false;
    } else if (code >= 30 && code <= 37) {
      look_.foreground = static_cast<std::int8_t>(code - 30);
    } else if (code == 39) {
      look_.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      look_.background = static_cast<std::int8_t>(code - 40);
    } else if (code == 49) {
      look_.background = -1;
    }
  }
}

// Erased cells take the background in force, as ANSI terminals fill them.
void screen_image::erase(int from_row, int from_column, int to_row, int to_column) {
  attributes blank_look;
  blank_look.background = look_.background;
  for (int r = from_row; r <= to_row; ++r) {
    // From row 2, column 5 to row 4, column 3, this blanks row 2 from column 5 on, all of row 3,
    // and row 4 up to and including column 3.
    const int first = r == from_row ? from_column : 0;
    const int last = r == to_row ? to_column : columns - 1;
    for (int c = first; c <= last; ++c) {
      cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = {' ', blank_look};
    }
  }
}

void screen_image::line_feed() {
  if (row_ < rows - 1) {
    ++row_;
    return;
  }
  // The top row is lost, and the new bottom row gets default cells, not the background in force
  // that erase() uses.
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(cell{});
}

void screen_image::put_control(unsigned char c) {
  switch (c) {
    case '\r':
      column_ = 0;
      wrap_pending_ = false;
      break;
    case '\n':
      line_feed();
      wrap_pending_ = false;
      break;
    case 8:
      if (column_ > 0) --column_;
      wrap_pending_ = false;
      break;
    case '\t':
      column_ = std::min((column_ / tab_width + 1) * tab_width, columns - 1);
      wrap_pending_ = false;
      break;
    default:
      break;
  }
}

void screen_image::put_text(unsigned char c) {
  // Wrapping waits for the next character, so \r\n after a full line moves down one row, not two.
  if (wrap_pending_) {
    column_ = 0;
    line_feed();
    wrap_pending_ = false;
  }
  cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = {c, look_};
  if (column_ < columns - 1) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
}

// Starts from a reset, so the result does not depend on the colours before it.
void screen_image::append_colours(const attributes& look, std::string& out) {
  out += "\x1b[0";
  if (look.bold) out += ";1";
  if (look.blink) out += ";5";
  if (look.reverse) out += ";7";
  if (look.foreground >= 0) out += ";3" + std::to_string(look.foreground);
  if (look.background >= 0) out += ";4" + std::to_string(look.background);
  out += 'm';
}

std::string screen_image::redraw() const {
  // The reset comes first because a clear fills with the background in force; it also puts the
  // terminal in the default look that shown starts with.
  std::string out = "\x1b[0m\x1b[2J";
  attributes shown;
  char move[32];
  for (int r = 0; r < rows; ++r) {
    const auto& line = cells_[static_cast<std::size_t>(r)];
    // Finds the last cell that is not a plain blank; a blank with a background counts as drawn.
    // Its base() points one past it, so the loop below still writes it.
    const auto last =
        std::find_if(line.rbegin(), line.rend(), [](const cell& c) { return !(c == cell{}); });
    if (last == line.rend()) continue;
    std::snprintf(move, sizeof move, "\x1b[%d;1H", r + 1);
    out += move;
    for (auto c = line.begin(); c != last.base(); ++c) {
      if (!(c->look == shown)) {
        append_colours(c->look, out);
        shown = c->look;
      }
      out += static_cast<char>(c->character);
    }
  }
  // Drawing has changed both colours and cursor, so they are set last, ready for the output that
  // follows.
  if (!(look_ == shown)) append_colours(look_, out);
  std::snprintf(move, sizeof move, "\x1b[%d;%dH", row_ + 1, column_ + 1);
  out += move;
  out += cursor_hidden_ ? "\x1b[?25l" : "\x1b[?25h";
  return out;
}
