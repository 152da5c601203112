#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// What one character cell looks like. Colours are PC text colour numbers (0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8-15 their bright forms), the way the
// game names them: a bold foreground counts as bright. -1 for a colour outside those sixteen.
struct cell_look {
  std::string text;  // the character as UTF-8; empty for a blank cell
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

struct position {
  int column = 0;
  int row = 0;
  bool operator==(const position&) const = default;
};

// A terminal emulator screen (libvterm) fed with a program's output, plus the raw bytes.
class screen {
 public:
  // reply receives what the terminal answers to queries (cursor position reports).
  screen(int columns, int rows, std::function<void(std::string_view)> reply);
  ~screen();
  screen(const screen&) = delete;
  screen& operator=(const screen&) = delete;

  void feed(std::string_view bytes);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Row as UTF-8 text, trailing blanks removed.
  std::string row_text(int row) const;
  // Every row as row_text gives it, joined with '\n'.
  std::string text() const;
  // Some row holds needle (trailing blanks count, so a prompt's last space can be matched).
  bool contains(std::string_view needle) const;
  // Column of the first occurrence of needle on row, or -1.
  int find_in_row(int row, std::string_view needle) const;
  cell_look cell(int column, int row) const;
  position cursor() const;
  // Every byte received so far, unaltered.
  const std::string& raw() const { return raw_; }
  // The screen as it stood right after the first occurrence of marker in the byte stream
  // (for a screen the program has already drawn over); nullptr when marker never came.
  std::unique_ptr<screen> as_it_stood_after(std::string_view marker) const;
  // The screen with row numbers, for failure messages.
  std::string dump() const;

 private:
  static void on_output(const char* bytes, std::size_t length, void* self);
  // The whole row and, for every byte of it, the column it sits in.
  std::string row_with_columns(int row, std::vector<int>* columns) const;

  int columns_;
  int rows_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::function<void(std::string_view)> reply_;
  std::string raw_;
};

}  // namespace e2e
