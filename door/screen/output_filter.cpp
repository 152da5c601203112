#include "door/screen/output_filter.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr unsigned char escape = 27;
constexpr unsigned char backspace = 8;
constexpr int last_column = 79;
// Longer sequences are not the door's own; they pass as they are.
constexpr std::size_t longest_sequence = 32;
constexpr unsigned char erase_step[3] = {backspace, ' ', backspace};

bool printable(unsigned char c) { return c >= 0x20 && c != 0x7f; }

bool final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7e; }

// The parameters of ESC [ ... final.
std::string_view parameters(std::string_view sequence) {
  return sequence.substr(2, sequence.size() - 3);
}

// Digits and semicolons only, as in the door's own sequences.
bool plain_parameters(std::string_view sequence) {
  return std::all_of(parameters(sequence).begin(), parameters(sequence).end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

int number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = std::min(value * 10 + (c - '0'), 9999);
  return value;
}

// Parameter index (from 0), or fallback when it is missing or 0.
int parameter(std::string_view sequence, int index, int fallback) {
  std::string_view rest = parameters(sequence);
  for (int i = 0; i < index; ++i) {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) return fallback;
    rest.remove_prefix(semicolon + 1);
  }
  const int value = number(rest.substr(0, rest.find(';')));
  return value == 0 ? fallback : value;
}

// A placement in the top left corner, where BBS terminals put the cursor when they clear.
bool moves_home(std::string_view move) {
  return parameter(move, 0, 1) == 1 && parameter(move, 1, 1) == 1;
}

}  // namespace

void output_filter::put(unsigned char c, std::string& out) {
  dead_ = false;
  run_start_ = std::string::npos;
  if (!sequence_.empty()) {
    sequence_ += static_cast<char>(c);
    if (sequence_.size() == 2 && c == '[') return;
    if (sequence_.size() == 2 || sequence_.size() > longest_sequence) {
      pass_unknown(out);
    } else if (final_byte(c)) {
      take_sequence(out);
    }
    return;
  }
  if (c != escape) release_clear(out);
  if (take_erase_step(c, out)) return;
  take(c, out);
}

std::size_t output_filter::put_run(std::string_view bytes, std::string& out) {
  return sequence_.empty() ? put_plain(bytes, out) : put_inside_sequence(bytes);
}

// The bytes put() only gathers: the '[' after the escape, then parameters and intermediates up to
// the final byte, as long as the sequence stays short enough to be the door's own.
std::size_t output_filter::put_inside_sequence(std::string_view bytes) {
  std::size_t n = 0;
  for (std::size_t size = sequence_.size() + 1; n < bytes.size(); ++n, ++size) {
    const auto c = static_cast<unsigned char>(bytes[n]);
    const bool gathered = size == 2 ? c == '[' : size <= longest_sequence && !final_byte(c);
    if (!gathered) break;
  }
  if (n == 0) return 0;
  sequence_.append(bytes.substr(0, n));
  dead_ = false;
  run_start_ = std::string::npos;
  return n;
}

std::size_t output_filter::put_plain(std::string_view bytes, std::string& out) {
  const bool nothing_held =
      sequence_.empty() && clear_.empty() && move_.empty() && erase_step_ == 0 && erased_ == 0;
  if (!nothing_held) return 0;
  std::size_t n = 0;
  while (n < bytes.size() && printable(static_cast<unsigned char>(bytes[n]))) ++n;
  if (n == 0) return 0;
  out.append(bytes.substr(0, n));
  dead_ = false;
  run_start_ = std::string::npos;
  just_cleared_ = false;
  if (column_ >= 0) {
    const auto column = static_cast<std::size_t>(column_) + n;
    column_ = column <= static_cast<std::size_t>(last_column) ? static_cast<int>(column) : -1;
  }
  return n;
}

void output_filter::restart_run() {
  run_colours_known_ = colours_known_;
  run_colours_ = colours_;
  run_coloured_ = false;
}

void output_filter::finish(std::string& out) {
  dead_ = false;
  run_start_ = std::string::npos;
  release_clear(out);
  release_erase_step(out);
  settle_erase(out);
  send_move(out);
}

void output_filter::forget() {
  colours_known_ = false;
  run_colours_known_ = false;
  column_ = -1;
  just_cleared_ = false;
}

void output_filter::take(unsigned char c, std::string& out) {
  if (take_over_erased(c, out)) return;
  settle_erase(out);
  if (c == escape) {
    sequence_.assign(1, static_cast<char>(c));
    return;
  }
  send_move(out);
  send_text(c, out);
}

// Gathers backspace, blank, backspace; true when c was taken as part of one.
bool output_filter::take_erase_step(unsigned char c, std::string& out) {
  if (c == erase_step[erase_step_]) {
    if (++erase_step_ < 3) return true;
    erase_step_ = 0;
    add_erased_cell(out);
    return true;
  }
  release_erase_step(out);
  if (c != backspace) return false;
  erase_step_ = 1;
  return true;
}

// The bytes of a step that did not complete go as they came.
void output_filter::release_erase_step(std::string& out) {
  const int held = erase_step_;
  erase_step_ = 0;
  for (int i = 0; i < held; ++i) take(erase_step[i], out);
}

void output_filter::add_erased_cell(std::string& out) {
  if (written_over_ > 0) settle_erase(out);
  if (erased_ == 0) {
    send_move(out);
    erase_column_ = column_;
  }
  if (erase_column_ > erased_) {
    ++erased_;
    return;
  }
  // At the start of the line, or where the column is not known, the step goes as it is.
  settle_erase(out);
  for (const unsigned char b : erase_step) send_text(b, out);
}

// A character into the next erased cell: the cells are reached with backspaces alone.
bool output_filter::take_over_erased(unsigned char c, std::string& out) {
  if (erased_ == 0 || !printable(c)) return false;
  if (written_over_ == 0) {
    out.append(static_cast<std::size_t>(erased_), static_cast<char>(backspace));
    column_ = erase_column_ - erased_;
  }
  send_text(c, out);
  if (++written_over_ == erased_) erased_ = written_over_ = 0;
  return true;
}

// Blanks what the run erased and nothing has covered, leaving the cursor where the full
// stream would.
void output_filter::settle_erase(std::string& out) {
  if (erased_ == 0) return;
  if (written_over_ == 0) {
    for (int i = 0; i < erased_; ++i) out.append(erase_step, erase_step + 3);
    column_ = erase_column_ - erased_;
  } else {
    const auto left = static_cast<std::size_t>(erased_ - written_over_);
    out.append(left, ' ');
    out.append(left, static_cast<char>(backspace));
  }
  erased_ = written_over_ = 0;
  just_cleared_ = false;
}

void output_filter::take_sequence(std::string& out) {
  if (!plain_parameters(sequence_)) {
    pass_unknown(out);
    return;
  }
  const char final = sequence_.back();
  if (final == 'H' || final == 'f') {
    commit_clear(out);
  } else {
    release_clear(out);
  }
  switch (final) {
    case 'H':
    case 'f':
      move_ = sequence_;
      break;
    case 'm':
      if (take_colours()) {
        send_move(out);
        out += sequence_;
        just_cleared_ = false;
        run_coloured_ = true;
      }
      break;
    case 'J': {
      const bool whole = parameter(sequence_, 0, 0) == 2;
      if (whole && just_cleared_ && (move_.empty() || moves_home(move_))) break;
      send_move(out);
      if (whole && (colours_known_ || !run_coloured_)) {
        clear_ = sequence_;
      } else {
        out += sequence_;
      }
      just_cleared_ = whole;
      // Terminals differ on where a clear leaves the cursor.
      if (just_cleared_) column_ = -1;
      break;
    }
    case 'K':
    case 'A':
    case 'B':
      send_move(out);
      out += sequence_;
      just_cleared_ = false;
      break;
    default:
      send_move(out);
      out += sequence_;
      break_run(out);
      column_ = -1;
      just_cleared_ = false;
      break;
  }
  sequence_.clear();
}

void output_filter::pass_unknown(std::string& out) {
  release_clear(out);
  send_move(out);
  out += sequence_;
  break_run(out);
  sequence_.clear();
  column_ = -1;
  colours_known_ = false;
  just_cleared_ = false;
}

// Applies a colour sequence to what is in force; false when it changes nothing.
bool output_filter::take_colours() {
  const colours before = colours_;
  const bool known_before = colours_known_;
  std::string_view rest = parameters(sequence_);
  for (;;) {
    const std::size_t semicolon = rest.find(';');
    apply_colour(number(rest.substr(0, semicolon)));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return !(known_before && colours_known_ && colours_ == before);
}

void output_filter::apply_colour(int code) {
  if (code == 0) {
    colours_ = colours{};
    colours_known_ = true;
  } else if (code == 1 || code == 22) {
    colours_.bold = code == 1;
  } else if (code == 5 || code == 25) {
    colours_.blink = code == 5;
  } else if ((code >= 30 && code <= 37) || code == 39) {
    colours_.foreground = code == 39 ? -1 : code - 30;
  } else if ((code >= 40 && code <= 47) || code == 49) {
    colours_.background = code == 49 ? -1 : code - 40;
  } else {
    colours_known_ = false;
  }
}

void output_filter::send_move(std::string& out) {
  if (move_.empty()) return;
  out += move_;
  const int column = parameter(move_, 1, 1) - 1;
  column_ = column > last_column ? -1 : column;
  just_cleared_ = false;
  move_.clear();
}

void output_filter::break_run(const std::string& out) {
  run_start_ = out.size();
  restart_run();
}

void output_filter::release_clear(std::string& out) {
  out += clear_;
  clear_.clear();
}

// Where the clear leaves the cursor no longer matters: the drawing before it is dead.
void output_filter::commit_clear(std::string& out) {
  if (clear_.empty()) return;
  dead_ = true;
  if (run_coloured_ && !(run_colours_known_ && run_colours_ == colours_)) {
    out += "\x1b[0";
    if (colours_.bold) out += ";1";
    if (colours_.blink) out += ";5";
    if (colours_.foreground >= 0) out += ";" + std::to_string(30 + colours_.foreground);
    if (colours_.background >= 0) out += ";" + std::to_string(40 + colours_.background);
    out += 'm';
  }
  release_clear(out);
}

void output_filter::send_text(unsigned char c, std::string& out) {
  out += static_cast<char>(c);
  just_cleared_ = false;
  // A bell, a NUL, a tab or a control byte of any other kind is more than drawing.
  if (!printable(c) && c != '\r' && c != '\n' && c != backspace) break_run(out);
  switch (c) {
    case '\r':
      column_ = 0;
      return;
    case '\n':
    case 7:
    case 0:
      return;
    case backspace:
      if (column_ > 0) --column_;
      return;
    default:
      break;
  }
  if (column_ < 0) return;
  // A character in the last column leaves a wrap pending, which terminals treat differently.
  column_ = printable(c) && column_ < last_column ? column_ + 1 : -1;
}
