/*
 * Feeds a program's output to libvterm and answers questions about the resulting screen in UTF-8
 * text, columns and PC colours. Bytes enter through feed, which also appends them to a raw log;
 * the readers then ask libvterm cell by cell, so they show the state after the last feed. What the
 * terminal answers to the program leaves through the reply callback. The raw log lets
 * as_it_stood_after rebuild an earlier screen by replaying its beginning.
 */
#include "tests/e2e/screen.h"

#include <vterm.h>

#include <utility>

namespace e2e {
namespace {

// ANSI colour n (0-7) is PC colour pc_of_ansi[n].
constexpr int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Takes one to four bytes by the size of the code point, with six payload bits in each byte after
// the first. U+2588 takes three: 0xe2, 0x96, 0x88.
void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Brightness adds 8 once, whether it comes from bold, from an index of 8 or more, or from both:
// ANSI 1 gives 4, while ANSI 9 and bold ANSI 1 give 12. RGB colours and indexes from 16 up give
// -1.
int pc_colour(const VTermColor& colour, int when_default, bool bright) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return when_default + (bright ? 8 : 0);
  }
  if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx >= 16) return -1;
  const int index = colour.indexed.idx;
  return pc_of_ansi[index & 7] + (bright || index >= 8 ? 8 : 0);
}

VTermScreenCell cell_at(VTermScreen* vts, int column, int row) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vts, VTermPos{row, column}, &cell);
  return cell;
}

std::string cell_chars(const VTermScreenCell& cell) {
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    append_utf8(out, cell.chars[i]);
  }
  return out;
}

}  // namespace

screen::screen(int columns, int rows, std::function<void(std::string_view)> reply)
    : columns_(columns),
      rows_(rows),
      vt_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vt_)),
      reply_(std::move(reply)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &screen::on_output, this);
  vterm_screen_reset(screen_, 1);
}

// screen_ belongs to vt_ and goes with it.
screen::~screen() { vterm_free(vt_); }

void screen::on_output(const char* bytes, std::size_t length, void* self) {
  auto* me = static_cast<screen*>(self);
  if (me->reply_) me->reply_(std::string_view(bytes, length));
}

void screen::feed(std::string_view bytes) {
  raw_.append(bytes);
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string screen::row_with_columns(int row, std::vector<int>* columns) const {
  std::string out;
  for (int column = 0; column < columns_;) {
    const VTermScreenCell cell = cell_at(screen_, column, row);
    // An empty cell has no characters and becomes a space, which keeps later text in its place.
    const std::string chars = cell.chars[0] == 0 ? std::string(" ") : cell_chars(cell);
    out += chars;
    if (columns != nullptr) columns->insert(columns->end(), chars.size(), column);
    // A double-width character moves on by two columns; the fallback of 1 keeps the loop from
    // standing still on a width of 0.
    column += cell.width > 0 ? cell.width : 1;
  }
  return out;
}

std::string screen::row_text(int row) const {
  std::string out = row_with_columns(row, nullptr);
  const std::size_t end = out.find_last_not_of(' ');
  out.resize(end == std::string::npos ? 0 : end + 1);
  return out;
}

std::string screen::text() const {
  std::string out;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) out += '\n';
    out += row_text(row);
  }
  return out;
}

bool screen::contains(std::string_view needle) const {
  for (int row = 0; row < rows_; ++row) {
    if (row_with_columns(row, nullptr).find(needle) != std::string::npos) return true;
  }
  return false;
}

int screen::find_in_row(int row, std::string_view needle) const {
  std::vector<int> columns;
  const std::string line = row_with_columns(row, &columns);
  const std::size_t at = line.find(needle);
  // The find gives a byte offset, not a column. With a three-byte character in column 0 and an A
  // in column 1, the A is at byte 3 and columns[3] is 1.
  return at == std::string::npos ? -1 : columns[at];
}

cell_look screen::cell(int column, int row) const {
  const VTermScreenCell cell = cell_at(screen_, column, row);
  cell_look look;
  look.text = cell_chars(cell);
  look.bold = cell.attrs.bold != 0;
  look.blink = cell.attrs.blink != 0;
  look.reverse = cell.attrs.reverse != 0;
  look.underline = cell.attrs.underline != 0;
  // Reverse is reported separately and swaps no colours here; bold brightens the foreground but
  // not the background.
  look.foreground = pc_colour(cell.fg, 7, look.bold);
  look.background = pc_colour(cell.bg, 0, false);
  return look;
}

position screen::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return position{pos.col, pos.row};
}

std::unique_ptr<screen> screen::as_it_stood_after(std::string_view marker) const {
  const std::size_t at = raw_.find(marker);
  if (at == std::string::npos) return nullptr;
  // Without a reply callback the replay does not answer the program's old queries a second time.
  auto replay = std::make_unique<screen>(columns_, rows_, nullptr);
  replay->feed(std::string_view(raw_).substr(0, at + marker.size()));
  return replay;
}

std::string screen::dump() const {
  std::string out = "screen (cursor at column " + std::to_string(cursor().column) + ", row " +
                    std::to_string(cursor().row) + "):\n";
  for (int row = 0; row < rows_; ++row) {
    out += (row < 10 ? " " : "") + std::to_string(row) + "|" + row_text(row) + "\n";
  }
  return out;
}

}  // namespace e2e
